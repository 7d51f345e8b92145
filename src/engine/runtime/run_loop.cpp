#include "engine/runtime/run_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"

namespace eng {

namespace {

// The real time, and a wait for the window's events.
struct SdlLoopClock : LoopClock {
  double freq = double(SDL_GetPerformanceFrequency());
  double nowMs() override { return double(SDL_GetPerformanceCounter()) * 1000.0 / freq; }
  // Whole milliseconds, rounded up: waking a little late costs nothing, waking early spins.
  void waitMs(double ms) override {
    if (ms > 0) SDL_WaitEventTimeout(nullptr, int(std::ceil(ms)));
  }
};

}  // namespace

int runWindowed(Engine& e, std::function<bool()> beforeFrame) {
  SdlLoopClock clock;
  return runFrames(e, clock, std::move(beforeFrame));
}

int runFrames(Engine& e, LoopClock& clock, std::function<bool()> beforeFrame) {
  // An idle window still wakes now and then, so nothing can keep it asleep for long by mistake.
  constexpr uint64_t kLongestSleep = kFramesPerSecond;
  double last = clock.nowMs();
  double owed = 0;
  double planned = 0;  // how long the last wait was meant to be
  for (;;) {
    double now = clock.nowMs();
    if (e.backend().suspended()) {
      owed = 0;
    } else {
      owed += now - last;
      // A long stall (a dragged window) does not fast-forward the game; a planned sleep is no stall.
      if (owed > planned + 250) owed = kFrameMs;
      // Run before the events that woke us are read, so they arrive at the frame real time has reached.
      while (owed >= kFrameMs) {
        if (beforeFrame && !beforeFrame()) beforeFrame = nullptr;
        e.frame();
        owed -= kFrameMs;
      }
    }
    last = now;
    if (!e.backend().pump(e)) return 0;
    if (e.backend().suspended()) {
      // Like a phone app in the background: no frames, no time owed when it comes back.
      planned = 0;
      clock.waitMs(50);
      continue;
    }
    e.backend().present(e);
    uint64_t quiet = beforeFrame ? 0 : std::min(e.quietFrames(), kLongestSleep);
    planned = kFrameMs - owed + double(quiet) * kFrameMs;
    clock.waitMs(planned);
  }
}

}  // namespace eng
