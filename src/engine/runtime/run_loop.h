#pragma once
#include <functional>

namespace eng {

class Engine;

// The loop's view of the machine: real time, and a sleep that an arriving event cuts short.
class LoopClock {
 public:
  virtual ~LoopClock() = default;
  virtual double nowMs() = 0;
  virtual void waitMs(double ms) = 0;
};

// Runs frames at a fixed 60 per second of real time whatever the display does, drawing after each batch.
// It sleeps until the next frame is due, or, while the shown tree cannot change (Engine::quietFrames),
// until an event comes or it can, and then runs the frames owed before reading the events: every frame
// and every timer stays where a frame-by-frame run puts it. beforeFrame, when given, runs before each frame
// (a replay delivering its input) until it returns false once. While the window is minimised the
// simulation waits, and goes on where it was.
int runWindowed(Engine& e, std::function<bool()> beforeFrame = {});
// The same loop on a given clock (tests run it on a virtual one).
int runFrames(Engine& e, LoopClock& clock, std::function<bool()> beforeFrame = {});

}  // namespace eng
