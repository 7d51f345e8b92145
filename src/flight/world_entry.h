#pragma once
#include <optional>
#include <string>
#include <vector>

#include "flight/body_kind.h"

namespace skarvel::flight {

// A whole-number range, both bounds included.
struct IntRange {
  int lo = 0, hi = 0;
};

// One moving obstacle: a picture with a static body, tagged for the jet's filter, that crashes the jet.
struct ObstacleRow {
  std::string tag;                     // its body's myName, as the dumps show it
  BodyKind kind = BodyKind::Obstacle;  // what the contact handlers take it for
  std::string image;
  double radius = 0;                   // a circle of this radius; 0 for the picture's rectangle
  double startLeft = 0, startTop = 0;  // top-left corner at construction; from then on placed by its centre
  double step = 5;                     // units to the left per frame
  // Degrees per frame, times the sign; a range of more than one value is drawn afresh every frame.
  IntRange spin{0, 0};
  int spinSign = 1;
  // Where its centre comes back once past x -50.
  double reentryX = 800;
  IntRange reentryY{0, 450};
  // Swings up and down about its height on a wave of its own.
  bool waves = false;
};

// Where the obstacles lie in the stacking: over the mothership's health bar (under the coins), or over the
// bound warning strip (under the jet).
enum class ObstacleLayer { OverMothership, UnderJet };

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

  // None, or the first and second obstacle; the first lies below the second.
  std::vector<ObstacleRow> obstacles;
  ObstacleLayer obstacleLayer = ObstacleLayer::UnderJet;

  // The chosen jet's sheet, or the picture drawn in the designer.
  bool designedJet = false;
  // The picture in the documents directory that a designed jet is drawn from.
  std::string designedJetFile = "customJet.png";
  bool boundWarning = true;
  bool newJetButton = false;
};

}  // namespace skarvel::flight
