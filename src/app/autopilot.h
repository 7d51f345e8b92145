#pragma once
#include <map>
#include <optional>
#include <string>

#include "engine/core/geometry.h"

namespace eng {
class Engine;
class DisplayObject;
}  // namespace eng

namespace skarvel {

// A player that flies by looking at the screen and pressing the on-screen controls through the same touch
// path as a finger. It reads only the shown display tree, never the scene's own state, so whatever it
// reaches a real player can reach too.
class Autopilot {
 public:
  explicit Autopilot(eng::Engine& engine) : engine_(engine) {}

  // Looks at the screen as it is now and presses what a player would before the next frame.
  void tick();

  // Whether the last tick saw a flight in progress (the jet shown and GO not waiting).
  bool flying() const { return flying_; }
  long frames() const { return frames_; }
  long shots() const { return shots_; }

 private:
  struct Seen {
    eng::Vec2 centre;
    double w = 0, h = 0;
  };
  std::optional<Seen> find(const std::string& image) const;
  void press(const Seen& control, int id);
  void release(const Seen& control, int id);
  void fly();
  void tapLabel(const std::string& label);

  // What has been seen of each hazard since it last came in from the right: its vertical sweep.
  struct Track {
    double lastX = 0, lastY = 0, minY = 0, maxY = 0;
    long seen = 0;
  };
  std::map<const eng::DisplayObject*, Track> tracks_;
  eng::Engine& engine_;
  bool holding_ = false;
  bool flying_ = false;
  std::optional<double> lastJetY_, lastVy_;
  double lift_ = 0.1, fall_ = 0.08;  // units per frame per frame
  long frames_ = 0, shots_ = 0, lastShot_ = -1000, lastTap_ = -1000;
};

}  // namespace skarvel
