#include <string>

#include "app/app.h"

namespace skarvel {

namespace {
struct KeyBinding {
  const char* key;
  double x, y;  // the button the key stands for
  int touchId;  // a finger of its own, so keys and the mouse can be held together
  bool tap;     // press and release at once
};

// In flight: space (or the up arrow) is a finger on GO and the fly button beneath it, X (or Return) on the
// gun, Escape (or P) taps pause.
constexpr KeyBinding kFlightKeys[] = {
    {"space", 740, 420, 101, false}, {"up", 740, 420, 101, false},   {"x", 60, 420, 102, false},
    {"return", 60, 420, 102, false}, {"escape", 740, 30, 103, true}, {"p", 740, 30, 103, true},
};
}  // namespace

void attachKeyboard(App& app) {
  app.engine.onKey([&app](const std::string& key, bool down) {
    if (app.engine.scenes.currentName().rfind("world_", 0) != 0) return;
    for (const KeyBinding& b : kFlightKeys) {
      if (key != b.key) continue;
      if (b.tap) {
        if (!down) return;
        app.engine.touch(eng::TouchPhase::Began, b.x, b.y, b.touchId);
        app.engine.touch(eng::TouchPhase::Ended, b.x, b.y, b.touchId);
      } else {
        app.engine.touch(down ? eng::TouchPhase::Began : eng::TouchPhase::Ended, b.x, b.y, b.touchId);
      }
      return;
    }
  });
}

}  // namespace skarvel
