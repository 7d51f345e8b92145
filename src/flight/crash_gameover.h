#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"

namespace skarvel::flight {

struct FlightScene;

// The crash and the game-over panel with its share icons.
struct Crash {
  eng::CollisionListener handler;
  std::shared_ptr<eng::Image> menuButton, replayButton, panel;
  std::shared_ptr<eng::Image> facebookIcon, tweetIcon, googleIcon;
  // In worlds whose jet the player draws: back to the designer.
  std::shared_ptr<eng::Image> newJetButton;
};

// One roll of 1 to 5; a 5 asks for a rating unless the player already rated.
void rollRatePrompt(FlightScene& s);
// The crash handler on the three UFOs, the floor strip and the mothership (once it has a body). Needs all
// of them made.
void attachCrashHandler(FlightScene& s);

// What the game over shows, loaded while the scene is built.
void loadGameOverPictures(FlightScene& s);
// 3000 ms after the crash (the run enters Crashed): the game-over panel and the share panel.
void gameOver(FlightScene& s);
void makeScorePicture(FlightScene& s);
void showSharePanel(FlightScene& s);
void shareReward(FlightScene& s);

std::string shareMessage(int levelNumber);

}  // namespace skarvel::flight
