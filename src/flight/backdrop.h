#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/time/frame_set.h"

namespace skarvel::flight {

struct FlightScene;

// The colour fill, the two level tiles that scroll past, and the invisible ceiling and floor.
struct Backdrop {
  int colorR = 66, colorG = 139, colorB = 181;
  double sceneSpeed = 10;  // already the entry's fixed step where it has one

  std::shared_ptr<eng::Rect> colourFill;
  std::shared_ptr<eng::Image> tile1, tile2;
  std::shared_ptr<eng::Image> ceiling, floor;
  eng::FrameHandler tile1Step, tile2Step;
};

// A pair of tiles 828 wide, one screen apart, scrolls left and keeps its 28 units of overlap at any step.
inline constexpr double kTilePeriod = 800;
// One frame of one tile of such a pair: left by `step`, or, once its left edge is below -800, back on the
// right behind the other tile, where that one stands at the end of this frame (`otherStepsLater`: the
// other tile's step runs after this one's). The level layer and the space worlds' far layer both use it.
void scrollTile(eng::DisplayObject& tile, const eng::DisplayObject& other, double step, bool otherStepsLater);

// The colour fill under everything, in the colour read from the settings.
void makeColourFill(FlightScene& s);
// The ceiling and floor strips with their static bodies; the crash handler goes onto the floor later.
void makeStrips(FlightScene& s);
// The two level tiles and their frame steps.
void makeLevelLayer(FlightScene& s);

}  // namespace skarvel::flight
