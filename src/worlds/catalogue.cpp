/*
 * Builds the table of eight world entries on first use and looks them up by scene name.
 * makeCatalogue starts each entry with named, which fills the texts and names, then overrides the
 * fields in which that world differs from WorldEntry's defaults; brick and asteroid supply the
 * obstacle rows. World n sits at index n - 1. Lookups hand out pointers and references into the
 * one shared table, so nothing is copied.
 */
#include "worlds/catalogue.h"

#include <array>

#include "engine/core/log.h"
#include "worlds/designer/designer.h"

namespace skarvel::worlds {

using flight::IntRange;
using flight::ObstacleLayer;
using flight::ObstacleRow;
using flight::WorldEntry;

namespace {

// Replaces all four pickup and coin ranges in worlds 4 and 5, but only the fuel gallon's in world
// 6.
constexpr IntRange kWide{50, 480};

// The texts of the game-over panel and the rate prompt are built from the product name.
WorldEntry named(int n, const char* highScoreKey, int bonus, const std::string& product) {
  // For n = 3 this gives "world_3" and "level_3.png". The scene name is what findEntry compares,
  // so it must stay unique.
  WorldEntry w;
  w.sceneName = "world_" + std::to_string(n);
  // Passed in whole because world 1's key, "HighScoreWorldOne", does not follow the
  // "HighScoreWorld_2" pattern of the others.
  w.highScoreKey = highScoreKey;
  w.levelImage = "level_" + std::to_string(n) + ".png";
  w.milestoneBonus = bonus;
  w.productName = product;
  w.scorePictureTitle = product + " Free";
  w.ratePromptTitle = "Rate " + product + "?";
  w.ratePromptMessage = "If you enjoy playing " + product +
                        ", would you mind taking a moment to rate it? It won't take more than a minute. "
                        "Thanks for your support!";
  return w;
}

ObstacleRow brick(const char* tag, const char* image, double left, double top, double step, int spin,
                  double reentryX, IntRange reentryY, bool waves = false) {
  // The signed spin is split into size and direction: -5 becomes the range {5, 5} with sign -1,
  // and 0 counts as positive. Equal bounds leave one possible speed, unlike the asteroids' range.
  return {.tag = tag,
          .image = image,
          .startLeft = left,
          .startTop = top,
          .step = step,
          .spin = {spin < 0 ? -spin : spin, spin < 0 ? -spin : spin},
          .spinSign = spin < 0 ? -1 : 1,
          .reentryX = reentryX,
          .reentryY = reentryY,
          .waves = waves};
}

// Asteroids spin by a fresh 1 to 10 degrees every frame, the first one way and the second the other.
ObstacleRow asteroid(const char* tag, double left, double top, int spinSign, bool waves) {
  return {.tag = tag,
          .image = "asteroid.png",
          .radius = 30,
          .startLeft = left,
          .startTop = top,
          .step = 8,
          .spin = {1, 10},
          .spinSign = spinSign,
          .reentryX = 800,
          .reentryY = {0, 450},
          .waves = waves};
}

constexpr const char* kOne = "woodBrickOne";
constexpr const char* kTwo = "woodBrickTwo";

// The bonus rises by 6250 a world up to 37500 in world 6, then jumps to 50000 in world 7 and
// returns to 6250 in world 8, so it is given for each world instead of computed from n.
std::array<WorldEntry, 8> makeCatalogue() {
  std::array<WorldEntry, 8> c;

  c[0] = named(1, "HighScoreWorldOne", 6250, "Skarvel");

  c[1] = named(2, "HighScoreWorld_2", 12500, "Ondrevo");
  // These two rows re-enter at x 2000; the rows of the later worlds use 800.
  c[1].obstacles = {brick(kOne, "brick2.png", 1500, 300, 5, 5, 2000, {0, 450}),
                    brick(kTwo, "brick2.png", 750, 100, 5, -5, 2000, {0, 450})};
  c[1].obstacleLayer = ObstacleLayer::OverMothership;

  c[2] = named(3, "HighScoreWorld_3", 18750, "Ondrevo");
  c[2].obstacles = {brick(kOne, "brick.png", 200, 400, 5, 5, 800, {0, 450}),
                    brick(kTwo, "brick2.png", 600, 400, 5, -1, 800, {0, 450})};
  c[2].obstacleLayer = ObstacleLayer::OverMothership;

  c[3] = named(4, "HighScoreWorld_4", 25000, "Ondrevo");
  c[3].fixedSceneSpeed = 5;
  c[3].rocketPackY = c[3].shieldPickupY = c[3].fuelGallonY = c[3].coinsY = kWide;
  c[3].obstacles = {brick(kOne, "brick2.png", 200, 400, 5, 5, 800, {0, 450}),
                    brick(kTwo, "brick.png", 600, 300, 8, 5, 800, {50, 480})};

  c[4] = named(5, "HighScoreWorld_5", 31250, "Ondrevo");
  c[4].fixedSceneSpeed = 5;
  c[4].farLayerImage = "star_bg.png";
  c[4].colourChooser = false;
  c[4].embossedScoreText = false;
  c[4].rocketPackY = c[4].shieldPickupY = c[4].fuelGallonY = c[4].coinsY = kWide;
  c[4].bigCoinStartY = 0;
  // Only the first brick waves here, as only the first asteroid does in world 7.
  c[4].obstacles = {brick(kOne, "brick.png", 200, 400, 5, 5, 800, {0, 450}, true),
                    brick(kTwo, "brick.png", 600, 300, 5, -5, 800, {0, 450})};

  c[5] = named(6, "HighScoreWorld_6", 37500, "Ondrevo");
  c[5].fixedSceneSpeed = 5;
  c[5].farLayerImage = "star_bg_black.png";
  c[5].colourChooser = false;
  c[5].embossedScoreText = false;
  c[5].fuelGallonY = kWide;
  c[5].obstacles = {brick(kOne, "brick2.png", 300, 100, 8, -3, 800, {0, 480}),
                    brick(kTwo, "brick2.png", 800, 300, 8, 3, 800, {0, 480})};

  c[6] = named(7, "HighScoreWorld_7", 50000, "Ondrevo");
  c[6].fixedSceneSpeed = 5;
  c[6].farLayerImage = "bg_galaxy.png";
  c[6].farLayerAbove = true;
  c[6].colourChooser = false;
  c[6].embossedScoreText = false;
  c[6].obstacles = {asteroid(kOne, 200, 100, 1, true), asteroid(kTwo, 600, 400, -1, false)};

  // The player's own world: the designer's colour and picture, over a level image that shows nothing.
  c[7] = named(8, "HighScoreWorld_8", 6250, "Skarvel");
  // Replaces the "level_8.png" that named has just set, so this must come after that call.
  c[7].levelImage = "invisiblePng.png";
  c[7].colorKeyR = "Color_C_R";
  c[7].colorKeyG = "Color_C_G";
  c[7].colorKeyB = "Color_C_B";
  c[7].colourChooser = false;
  c[7].designedJet = true;
  c[7].designedJetFile = designer::kDesignFile;
  c[7].boundWarning = false;
  c[7].newJetButton = true;
  return c;
}

}  // namespace

const std::array<WorldEntry, 8>& worldCatalogue() {
  // Initialised once, on the first call, even if threads race for it; entries then keep their
  // addresses until the program exits.
  static const std::array<WorldEntry, 8> c = makeCatalogue();
  return c;
}

// The match is exact, so "World_1" and "world_9" both give nullptr.
const WorldEntry* findEntry(const std::string& sceneName) {
  for (const WorldEntry& e : worldCatalogue())
    if (e.sceneName == sceneName) return &e;
  return nullptr;
}

// Unlike findEntry this always yields an entry: "world_9" logs a warning and gets index 0. That
// slot must stay world_1, which the message names.
const WorldEntry& entryForScene(const std::string& sceneName) {
  if (const WorldEntry* e = findEntry(sceneName)) return *e;
  eng::logWarning("No world is called " + sceneName + "; flying world_1");
  return worldCatalogue()[0];
}

}  // namespace skarvel::worlds
