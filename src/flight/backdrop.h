#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 2: the colour fill under everything.
void makeColourFill(FlightScene& s);
// Construction step 4: the ceiling and floor strips with their static bodies.
void makeStrips(FlightScene& s);
// Construction step 7: the two level tiles and their frame steps.
void makeLevelLayer(FlightScene& s);
// One tile's frame step.
void stepTile(FlightScene& s, eng::DisplayObject& tile);

}  // namespace skarvel::flight
