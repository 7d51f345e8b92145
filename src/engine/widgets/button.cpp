#include "engine/widgets/button.h"

namespace eng {

void makePressable(DisplayObject& button, std::function<void()> act, const PressOptions& o) {
  button.setScale(o.rest);
  // The object owns its handler, so a raw pointer back to it cannot outlive it.
  button.setTouchHandler([b = &button, act = std::move(act), o](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
      b->setScale(o.pressed);
      if (o.onBegan) o.onBegan();
    } else if (e.phase == TouchPhase::Ended) {
      b->setScale(o.rest);
      if (act) act();
    }
  });
}

}  // namespace eng
