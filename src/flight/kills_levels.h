#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace skarvel::flight {

struct FlightScene;

// The kill count at which the level is complete, whatever the bracket.
inline constexpr int kKillsToComplete = 1000;

// Target and level for a stored best: the first 25 x K (K 1 to 40) above it. A best of 1000 or more keeps
// the last bracket, so the intro never asks for 0 UFOs.
struct LevelBracket {
  int target = 1000;
  int level = 40;
};
LevelBracket levelBracketFor(int storedBest);

// Kills, the level bracket, milestones and the level-complete panel.
struct Kills {
  int count = 0;
  int startBest = 0;
  int levelTarget = 0;
  int levelNumber = 0;
  std::string milestoneText;  // the caption of the latest milestone reached

  std::shared_ptr<eng::Text> bestScoreLine, milestoneCaption, bonusText;
  std::shared_ptr<eng::Image> levelCompletePanel, nextButton, levelReplayButton;
};

void computeLevelBracket(FlightScene& s);
std::string introTextFor(int target, int level);
std::string bestScoreText(int count, int target, int level);

// The stored best under the world's key, read afresh.
int storedBest(const FlightScene& s);

// The best-score line, from the stored best and its bracket.
void makeBestScoreLine(FlightScene& s);
// One UFO destroyed.
void addKill(FlightScene& s);
// At 1000 kills the run enters Complete, once.
void levelCompleteCheck(FlightScene& s);
// Level complete's bonus, paid on entering Complete, and its panel with the next and replay buttons.
void payCompleteReward(FlightScene& s);
void showLevelCompletePanel(FlightScene& s);
// A count on a multiple of 25 at or above the stored best pays the bonus and shows the caption.
void milestoneCheck(FlightScene& s);

}  // namespace skarvel::flight
