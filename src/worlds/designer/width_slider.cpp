/*
 * Turns the place of a dragged knob into a brush width. Touches only move the knob; the frame step
 * looks its x up in the bands, writes the width into the shared brush and scales the knob to
 * match.
 */
#include "worlds/designer/width_slider.h"

#include "engine/scene/scene_manager.h"

namespace skarvel::designer {

namespace {

struct Band {
  double from, to;  // both excluded
  int width;
  double scale;
};
constexpr Band kBands[] = {{260, 350, 5, 1}, {350, 425, 10, 1.3}, {425, 525, 20, 1.6}, {525, 550, 30, 1.9}};

struct Rest {
  int width;
  double x, scale;
};
// The places for 10, 20 and 30 are band edges, where no band matches, so the first step keeps the
// width the slider opened with; 5 sits inside its own band.
constexpr Rest kRests[] = {{5, 265, 1}, {10, 350, 1.3}, {20, 425, 1.6}, {30, 525, 1.9}};

const Rest& restFor(int width) {
  for (const Rest& r : kRests)
    if (r.width == width) return r;
  // An unlisted width opens at 265, where the first step makes it 5.
  return kRests[0];
}

}  // namespace

double knobXForWidth(int width) { return restFor(width).x; }
double knobScaleForWidth(int width) { return restFor(width).scale; }

KnobLook knobLookAt(double x, KnobLook previous) {
  for (const Band& b : kBands)
    if (x > b.from && x < b.to) return {b.width, b.scale};
  return previous;
}

WidthSlider::WidthSlider(eng::SceneContext& ctx, eng::Group& into, Brush& brush, double centreX, double y)
    : ctx_(ctx), brush_(brush) {
  track_ = eng::newRoundedRect(centreX, y, 300, 5, 3);
  track_->setFill(170, 170, 170);
  into.insert(track_);

  look_ = {brush.width, knobScaleForWidth(brush.width)};
  knob_ = eng::newCircle(knobXForWidth(brush.width), y, 15);
  knob_->control = "control.palette.width";
  knob_->setFill(250, 250, 250);
  knob_->stroke = {20, 20, 20, 255};
  knob_->strokeWidth = 2;
  knob_->setScale(look_.scale);
  into.insert(knob_);
  knob_->setTouchHandler([this](const eng::TouchEvent& e) { onKnobTouch(e); });

  step_ = eng::makeFrameHandler("widthSlider", [this] { step(); });
  ctx_.frames.add(step_);
}

WidthSlider::~WidthSlider() {
  // The handler captures this, so it must not outlive the slider.
  ctx_.frames.remove(step_);
  if (dragging_) ctx_.input.setFocus(nullptr, touchId_);
  knob_->removeSelf();
  track_->removeSelf();
}

void WidthSlider::onKnobTouch(const eng::TouchEvent& e) {
  switch (e.phase) {
    case eng::TouchPhase::Began:
      ctx_.input.setFocus(knob_.get(), e.id);
      dragging_ = true;
      touchId_ = e.id;
      // Keeps the knob from jumping to the finger: grabbed at 310 with the knob at 300, a move to
      // 330 puts it at 320.
      grabOffset_ = e.x - knob_->x();
      break;
    case eng::TouchPhase::Moved:
      // Once pushed past an end, the knob stays there until the finger lifts.
      if (dragging_ && knob_->x() >= kKnobMinX && knob_->x() <= kKnobMaxX) knob_->setX(e.x - grabOffset_);
      break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Cancelled:
      ctx_.input.setFocus(nullptr, e.id);
      dragging_ = false;
      break;
  }
}

void WidthSlider::step() {
  // A knob let go at 570 returns to 550, itself a band edge, so it keeps its last look.
  if (!dragging_) {
    if (knob_->x() < kKnobMinX) knob_->setX(kKnobMinX);
    if (knob_->x() > kKnobMaxX) knob_->setX(kKnobMaxX);
  }
  look_ = knobLookAt(knob_->x(), look_);
  brush_.width = look_.width;
  knob_->setScale(look_.scale);
}

}  // namespace skarvel::designer
