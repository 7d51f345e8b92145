#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

// Touch delivery. An event goes to every shown object with a touch handler under the point, topmost
// first; no handler claims it. An object holding focus on a touch id gets that id's events alone.
class TouchInput {
 public:
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }
  void setFocus(DisplayObject* obj, int id = 1);
  void clearFocus() { focus_.clear(); }
  // The touches under way belong to the screen that has gone: the rest of each (moves, its end) reaches
  // no object, so a control that changes scene at the touch-down does not press what the next screen
  // has under the finger.
  void sceneChanged();

  // stop() is asked before each delivery so that a scene change can cut the rest short.
  void dispatch(Group& root, TouchPhase phase, double x, double y, int id,
                const std::function<bool()>& stop = {});
  void dispatchWheel(Group& root, const WheelEvent& e);

  // Runs fn once when touch `id` ends or is cancelled, wherever that happens, after the last event has
  // been delivered; dropped if `owner` has gone by then. A control that saw the touch begin can tidy up
  // without taking focus, so the touch still reaches whatever lies under it.
  using EndFn = std::function<void(const TouchEvent&)>;
  void onceEnded(int id, DisplayObject& owner, EndFn fn);

  // Shown objects with a touch handler under the point, topmost first.
  static std::vector<std::shared_ptr<DisplayObject>> under(Group& root, double x, double y);

 private:
  bool multitouch_ = false;
  std::optional<int> active_;  // the one touch delivered while multitouch is off
  std::set<int> stale_;        // touches that began before the last scene change
  std::map<int, std::weak_ptr<DisplayObject>> focus_;
  std::map<int, Vec2> start_;
  struct EndWatch {
    std::weak_ptr<DisplayObject> owner;
    EndFn fn;
  };
  std::map<int, std::vector<EndWatch>> endWatch_;
  void runEndWatches(TouchPhase phase, double x, double y, int id, Vec2 start);
};

}  // namespace eng
