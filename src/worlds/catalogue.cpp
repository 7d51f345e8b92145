#include "worlds/catalogue.h"

namespace skarvel::worlds {

using flight::IntRange;
using flight::ObstacleKind;
using flight::WorldEntry;

const WorldEntry& worldOneEntry() {
  static const WorldEntry e = [] {
    WorldEntry w;
    w.sceneName = "world_1";
    w.highScoreKey = "HighScoreWorldOne";
    w.levelImage = "level_1.png";
    w.ufoSheet = "ufo.png";
    w.colourChooser = true;
    w.milestoneBonus = 6250;
    w.productName = "Skarvel";
    w.scorePictureTitle = "Skarvel Free";
    w.ratePromptTitle = "Rate Skarvel?";
    w.ratePromptMessage =
        "If you enjoy playing Skarvel, would you mind taking a moment to rate it? It won't take more than a "
        "minute. Thanks for your support!";
    w.embossedScoreText = true;
    w.rocketPackY = {90, 480};
    w.shieldPickupY = {90, 480};
    w.fuelGallonY = {90, 400};
    w.coinsY = {90, 480};
    w.bigCoinStartX = 700;
    w.bigCoinStartY = 300;
    w.obstacles = ObstacleKind::None;
    w.boundWarning = true;
    w.newJetButton = false;
    return w;
  }();
  return e;
}

// Until the other worlds have entries of their own they all fly world 1.
const WorldEntry& entryForScene(const std::string&) { return worldOneEntry(); }

}  // namespace skarvel::worlds
