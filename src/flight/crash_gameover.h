#pragma once
#include <string>

#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 5: one roll of 1 to 5; a 5 asks for a rating unless the player already rated.
void rollRatePrompt(FlightScene& s);
// Construction step 7, last: crashHandler on the three UFOs, the floor strip and the mothership.
void attachCrashHandler(FlightScene& s);

void crashSequence(FlightScene& s);
void gameOver(FlightScene& s);
void makeScorePicture(FlightScene& s);
void showSharePanel(FlightScene& s);
void shareReward(FlightScene& s);

std::string shareMessage(int levelNumber);

}  // namespace skarvel::flight
