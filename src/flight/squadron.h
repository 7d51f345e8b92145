#pragma once
#include <array>
#include <memory>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"

namespace skarvel::flight {

struct FlightScene;

// One UFO and its wave.
struct Ufo {
  std::shared_ptr<eng::Sprite> sprite;
  double initY = 100;
  int amp = 20;
  double angle = 1;  // radians
  eng::PreSolveListener preSolve;
  eng::FrameHandler step;
};

struct Squadron {
  std::array<Ufo, 3> ufos;
};

// The three UFOs with their bodies, frame steps and pre-solve handlers. Draws each one's first wave, so it
// comes after the rate prompt's roll.
void makeSquadron(FlightScene& s);
// A hidden UFO cannot crash the jet; one that comes back takes the crash handler again.
void detachCrashFromHiddenUfos(FlightScene& s);

}  // namespace skarvel::flight
