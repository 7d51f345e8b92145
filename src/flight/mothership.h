#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"

namespace skarvel::flight {

struct FlightScene;

enum class Sweep { Down, Up };

// The mothership: waits off screen, enters at random, sweeps up and down its column until the rockets wear
// its health down.
struct Mothership {
  std::shared_ptr<eng::Image> image;
  std::shared_ptr<eng::Rect> healthBar;
  int health = 100;  // whole hundredths
  bool active = false;
  Sweep direction = Sweep::Down;
  eng::PreSolveListener preSolve;
  eng::FrameHandler step;
};

// The ship, its health bar and its frame step. The ship gets its body at its first entry and takes the
// crash handler from then on.
void makeMothership(FlightScene& s);
// The ship's pre-solve handler: each rocket step on it costs a hundredth.
void attachMothershipContacts(FlightScene& s);
// The health bar follows the ship.
void placeHealthBar(FlightScene& s);

}  // namespace skarvel::flight
