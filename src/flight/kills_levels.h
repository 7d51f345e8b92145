#pragma once
#include <string>

#include "flight/flight_scene.h"

namespace skarvel::flight {

// Target and level for a stored best: the first 25 x K (K 1 to 40) above it. A best of 1000 or more keeps
// the last bracket, so the intro never asks for 0 UFOs.
struct LevelBracket {
  int target = 1000;
  int level = 40;
};
LevelBracket levelBracketFor(int storedBest);
void computeLevelBracket(FlightScene& s);

std::string introTextFor(int target, int level);
std::string bestScoreText(int count, int target, int level);

// The stored best under the world's key, read afresh.
int storedBest(const FlightScene& s);

// Construction step 4: the best-score line.
void makeBestScoreLine(FlightScene& s);
// mainCheck step 2.
void levelCompleteCheck(FlightScene& s);
// mainCheck step 10.
void milestoneCheck(FlightScene& s);
void payCompleteReward(FlightScene& s);

}  // namespace skarvel::flight
