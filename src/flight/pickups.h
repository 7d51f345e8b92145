#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 4, first: the rocket counter and the coin counter.
void makeCounters(FlightScene& s);
// Construction step 7, after the UFOs: rocket pack, shield pickup, fuel gallon and coins, with their frame
// steps and pre-solve handlers.
void makePickups(FlightScene& s);
// Construction step 10, before the GO, pause and menu handlers: the coins' collision payers.
void attachCoinPayers(FlightScene& s);

// What each coin pays, in the order of FlightScene::coins.
inline constexpr int kCoinPay[3] = {100, 200, 500};

}  // namespace skarvel::flight
