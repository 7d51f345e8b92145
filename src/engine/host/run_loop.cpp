#include "engine/host/run_loop.h"

#include <SDL.h>

#include "engine/host/engine.h"

namespace eng {

int runWindowed(Engine& e, std::function<bool()> beforeFrame) {
  const double freq = double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double owed = 0;
  while (e.backend().pump(e)) {
    Uint64 now = SDL_GetPerformanceCounter();
    if (e.backend().suspended()) {
      // Like a phone app in the background: no frames, no time owed when it comes back.
      last = now;
      owed = 0;
      SDL_Delay(50);
      continue;
    }
    owed += (now - last) * 1000.0 / freq;
    last = now;
    // A long stall (a dragged window) does not fast-forward the game.
    if (owed > 250) owed = kFrameMs;
    while (owed >= kFrameMs) {
      if (beforeFrame && !beforeFrame()) beforeFrame = nullptr;
      e.frame();
      owed -= kFrameMs;
    }
    e.backend().present(e);
    double wait = kFrameMs - owed;
    if (wait > 1) SDL_Delay(Uint32(wait));
  }
  return 0;
}

}  // namespace eng
