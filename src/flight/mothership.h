#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 4, last after the explosion: the mothership, its health bar and its frame step. The ship
// gets its body at its first entry and must carry s.crashHandler from then on.
void makeMothership(FlightScene& s);
// Construction step 7, with the contact handlers: the ship's pre-solve handler.
void attachMothershipContacts(FlightScene& s);
// mainCheck step 9: the health bar follows the ship.
void placeHealthBar(FlightScene& s);

}  // namespace skarvel::flight
