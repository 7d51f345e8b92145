#include "engine/widgets/button.h"

#include <memory>
#include <set>

#include "engine/input/touch_input.h"

namespace eng {

void makePressable(DisplayObject& button, std::function<void()> act, const PressOptions& o) {
  button.setScale(o.rest);
  // Touches that pressed the button and have not ended on it yet.
  auto holding = std::make_shared<std::set<int>>();
  // The object owns its handler, so a raw pointer back to it cannot outlive it.
  button.setTouchHandler([b = &button, act = std::move(act), o, holding](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
      b->setScale(o.pressed);
      // A press that slides off and ends elsewhere (or is cancelled) puts the button back and does nothing.
      if (e.input && holding->insert(e.id).second)
        e.input->onceEnded(e.id, *b,
                           [b, rest = o.rest, givenUp = o.onGivenUp, holding](const TouchEvent& end) {
                             if (!holding->erase(end.id) || !holding->empty()) return;
                             b->setScale(rest);
                             if (givenUp) givenUp();
                           });
      if (o.onBegan) o.onBegan();
    } else if (e.phase == TouchPhase::Ended) {
      holding->erase(e.id);
      b->setScale(o.rest);
      if (act) act();
    }
  });
}

}  // namespace eng
