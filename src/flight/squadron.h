#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 7, after the jet: the three UFOs with their bodies, frame steps and pre-solve handlers.
void makeSquadron(FlightScene& s);
// mainCheck step 1: hidden UFOs lose the crash handler.
void detachCrashFromHiddenUfos(FlightScene& s);

}  // namespace skarvel::flight
