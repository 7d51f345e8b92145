#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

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

  // Plays the whole road as well: from the jet screen through the shop, the world screen and the speed
  // screen into each of these worlds (1 to 8) in turn, for about this many frames of flight in each, and
  // back through the world screen to the next, round and round.
  void tour(std::vector<int> worlds, long framesPerWorld);
  // The world the tour is heading for or flying now; 0 without a tour.
  int tourWorld() const { return tour_.empty() ? 0 : tour_[leg_ % tour_.size()]; }
  long legs() const { return legs_; }

  // Whether the last tick saw a flight in progress (the jet shown and GO not waiting).
  bool flying() const { return flying_; }
  long frames() const { return frames_; }
  long shots() const { return shots_; }

 private:
  struct Seen {
    eng::Vec2 centre;
  };
  // The topmost shown control with this id, as the keys find it.
  std::optional<Seen> find(const std::string& control) const;
  void press(const Seen& control, int id);
  void release(const Seen& control, int id);
  void fly();
  void tapLabel(const std::string& label);
  void tap(const Seen& control);
  // One step along the road between flights; false where there is nothing of the road to do.
  bool travel();
  bool waitedForTakeOff();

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
  // The jet at rest at the end of its glide in, before GO.
  std::optional<eng::Vec2> lastJetAtGo_;
  long stillFrames_ = 0, goSeen_ = 0;
  std::vector<int> tour_;
  size_t leg_ = 0;
  long legs_ = 0, framesPerWorld_ = 0, worldFrames_ = 0;
  int picked_ = 0;  // the world chosen on the world screen for this leg
  long speedPicked_ = -1;
  bool leaving_ = false, jetPicked_ = false, buying_ = false;
};

}  // namespace skarvel
