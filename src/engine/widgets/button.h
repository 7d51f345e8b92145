#pragma once
#include <functional>

#include "engine/display/display_object.h"

namespace eng {

struct PressOptions {
  double rest = 1.0;
  double pressed = 0.9;
  // Runs on "began", after the pressed scale is set (a gun that fires at the touch-down, say).
  std::function<void()> onBegan;
  // Runs when the press is given up: its touch ended or was cancelled off the button, and the rest scale
  // is back.
  std::function<void()> onGivenUp;
};

// The standard press: the pressed scale on "began", back to the rest scale on "ended", then act. The
// handler claims nothing, so the same touch still reaches the objects beneath. When the touch that pressed
// it ends or is cancelled anywhere else, the button goes back to its rest scale and does nothing.
void makePressable(DisplayObject& button, std::function<void()> act, const PressOptions& o = {});
inline void makePressable(DisplayObject& button, std::function<void()> act, double rest,
                          double pressed = 0.9) {
  makePressable(button, std::move(act), PressOptions{.rest = rest, .pressed = pressed});
}

}  // namespace eng
