#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/time/frame_set.h"

namespace skarvel::flight {

struct FlightScene;

// The slow second backdrop layer of the worlds whose entry names one: two tiles side by side.
struct FarLayer {
  std::shared_ptr<eng::Image> tile1, tile2;
  eng::FrameHandler tile1Step, tile2Step;
};

// The far layer's two tiles and their frame steps; nothing when the entry has no far layer.
void makeFarLayer(FlightScene& s);

}  // namespace skarvel::flight
