#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 4, with the other buttons: the gun button, hidden until GO.
void makeGunButton(FlightScene& s);
// Construction step 4, after the bound warning strip: the shield ball, hidden.
void makeShieldBall(FlightScene& s);
// Construction step 7, after the pickups: the gun button's touch handler.
void attachGunHandler(FlightScene& s);
// Construction step 7, with the contact handlers: the jet's own pre-solve filter.
void attachJetFilter(FlightScene& s);
// mainCheck step 4: the shield ball onto the jet.
void shieldBallFollowsJet(FlightScene& s);
// Shield pickup and mothership destroyed: the shield ball grows in and the shield bar is full.
void shieldOn(FlightScene& s);

// One rocket from the jet, as the gun's release fires it.
void fireRocket(FlightScene& s);
// The rocket pack touched: special rockets armed.
void armSpecialRockets(FlightScene& s);

inline constexpr const char* kSpecialRocket = "rocket_two.png";

}  // namespace skarvel::flight
