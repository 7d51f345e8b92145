#pragma once
#include <memory>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"
#include "flight/world_entry.h"

namespace skarvel::flight {

struct FlightScene;

// One moving obstacle: a picture with a static body that crashes the jet and lets rockets through.
struct Obstacle {
  const ObstacleRow* row = nullptr;
  std::shared_ptr<eng::Image> image;
  // Waving obstacles only: the height it waves about, half the wave's height and where on the wave it is.
  double baseY = 0;
  int amplitude = 0;
  double phase = 0;  // radians
  eng::FrameHandler step;
};

// The obstacles of the world's entry; none in worlds without.
struct Obstacles {
  std::vector<Obstacle> items;
};

// The entry's obstacles at their start places, with their bodies and frame steps.
void makeObstacles(FlightScene& s);
// The crash handler on every obstacle. Needs the crash handler made.
void attachObstacleCrash(FlightScene& s);
// One frame of one obstacle: re-entry on the right once past x -50, or a step left and a turn (and a wave).
void stepObstacle(Obstacle& o);

}  // namespace skarvel::flight
