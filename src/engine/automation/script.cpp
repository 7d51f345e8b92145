/*
 * Turns a parsed script line into the matching engine input call.
 */
#include "engine/automation/script.h"

#include "engine/runtime/engine.h"

namespace eng {

void deliverInput(Engine& e, const ScriptLine& l) {
  switch (l.op) {
    case ScriptOp::Touch:
      e.touch(l.phase, l.x, l.y, l.id);
      break;
    case ScriptOp::Tap:
      // Press and release come from finger 1 at the same point, with no frame run between them.
      e.touch(TouchPhase::Began, l.x, l.y, 1);
      e.touch(TouchPhase::Ended, l.x, l.y, 1);
      break;
    case ScriptOp::Wheel:
      e.wheel(l.x, l.y, l.dx, l.dy);
      break;
    case ScriptOp::Key:
      e.key(l.text, l.down);
      break;
    default:
      break;
  }
}

}  // namespace eng
