#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "worlds/designer/brush.h"

namespace skarvel::designer {

// The knob's look for a brush width.
struct KnobLook {
  int width = 5;
  double scale = 1;
};

// Where the knob sits for a width when the palette opens.
double knobXForWidth(int width);
double knobScaleForWidth(int width);

// The width and scale the knob at x gives. On a band's edge, or past either end, the previous look stays:
// a knob left exactly between two bands does not pick one.
KnobLook knobLookAt(double x, KnobLook previous);

// The end stops a knob at rest is put back between.
inline constexpr double kKnobMinX = 260, kKnobMaxX = 550;

// The brush width slider of the open palette: a track, a knob the finger drags, and a step each frame that
// puts a resting knob back between the ends and sets the brush width from where the knob is.
class WidthSlider {
 public:
  WidthSlider(eng::SceneContext& ctx, eng::Group& into, Brush& brush, double centreX, double y);
  ~WidthSlider();
  WidthSlider(const WidthSlider&) = delete;
  WidthSlider& operator=(const WidthSlider&) = delete;

  const std::shared_ptr<eng::Circle>& knob() const { return knob_; }

 private:
  void onKnobTouch(const eng::TouchEvent& e);
  void step();

  eng::SceneContext& ctx_;
  Brush& brush_;
  std::shared_ptr<eng::Rect> track_;
  std::shared_ptr<eng::Circle> knob_;
  eng::FrameHandler step_;
  KnobLook look_;
  bool dragging_ = false;
  int touchId_ = 1;
  double grabOffset_ = 0;
};

}  // namespace skarvel::designer
