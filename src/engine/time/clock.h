#pragma once
#include <cstdint>

namespace eng {

// The simulation runs at a fixed 60 frames per second; every movement of the game is given per frame.
constexpr int kFramesPerSecond = 60;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

// Virtual time, counted in frames so that it never drifts.
class Clock {
 public:
  uint64_t frame() const { return frame_; }
  double nowMs() const { return double(frame_) * 1000.0 / kFramesPerSecond; }
  void tick() { ++frame_; }

 private:
  uint64_t frame_ = 0;
};

}  // namespace eng
