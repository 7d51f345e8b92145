#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace skarvel::flight {

struct FlightScene;

inline constexpr const char* kSpecialRocket = "rocket_two.png";

// The gun and what it fires.
struct Weapons {
  std::shared_ptr<eng::Image> gunButton;
  std::string currentRocketImage;
  int specialRocketsLeft = 0;
};

// The gun button, hidden until GO.
void makeGunButton(FlightScene& s);
// The gun button's press: the jet tilts while it is held, and the release fires.
void attachGunHandler(FlightScene& s);

// One rocket from the jet, as the gun's release fires it.
void fireRocket(FlightScene& s);
// The rocket pack touched: special rockets armed.
void armSpecialRockets(FlightScene& s);
// No special rockets armed, so the rocket pack may come back shown.
bool specialRocketsSpent(const FlightScene& s);

}  // namespace skarvel::flight
