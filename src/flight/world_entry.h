#pragma once
#include <optional>
#include <string>

namespace skarvel::flight {

// A whole-number range, both bounds included.
struct IntRange {
  int lo = 0, hi = 0;
};

enum class ObstacleKind { None, Bricks, Asteroids };

// Every value in which the worlds differ. The flight scene is one template; each world scene builds it with
// its own entry.
struct WorldEntry {
  std::string sceneName;
  std::string highScoreKey;
  std::string levelImage;
  std::string ufoSheet = "ufo.png";
  // Worlds with a fixed level scroll ignore the chosen scene speed.
  std::optional<double> fixedSceneSpeed;
  // Slow far layer behind or above the level layer; empty for none.
  std::string farLayerImage;
  bool farLayerAbove = false;

  std::string colorKeyR = "ColorR", colorKeyG = "ColorG", colorKeyB = "ColorB";
  bool colourChooser = true;

  int milestoneBonus = 0;
  std::string productName;
  std::string scorePictureTitle;
  std::string ratePromptTitle;
  std::string ratePromptMessage;
  bool embossedScoreText = true;

  // Heights at which pickups and coins come back on the right.
  IntRange rocketPackY{90, 480}, shieldPickupY{90, 480}, fuelGallonY{90, 400}, coinsY{90, 480};
  // Top-left corner of the big coin at construction.
  double bigCoinStartX = 700, bigCoinStartY = 300;

  ObstacleKind obstacles = ObstacleKind::None;
  int obstacleSet = 0;

  // The chosen jet's sheet, or the picture drawn in the designer.
  bool designedJet = false;
  bool boundWarning = true;
  bool newJetButton = false;
};

}  // namespace skarvel::flight
