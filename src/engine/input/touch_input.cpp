/*
 * Sends touches and wheel turns to the display objects under a point. dispatch() first decides
 * whether a touch may be heard at all: one begun before a scene change is stale, and with
 * multitouch off only one id is active. It then picks the focused object or, failing that,
 * everything under the point, and holds those objects by shared pointer while their handlers run.
 * The start point stored at the touch-down goes out with the later events of that id, until its
 * end runs the end watches and drops its state.
 */
#include "engine/input/touch_input.h"

#include <algorithm>

namespace eng {

namespace {
void collect(DisplayObject& o, double x, double y, std::vector<std::shared_ptr<DisplayObject>>& out) {
  if (!o.isVisible()) return;  // hidden groups hide their children too
  if (o.hasTouchHandler() && o.hitTest(x, y)) out.push_back(o.shared_from_this());
  if (o.kind() == Kind::Group) {
    auto& g = static_cast<Group&>(o);
    // The group itself may already be in the list; a miss of the clip leaves out only its
    // children.
    if (g.clipW > 0 && g.clipH > 0 && !g.hitTest(x, y)) return;  // clipped away
    for (auto& c : g.children()) collect(*c, x, y, out);
  }
}
}  // namespace

// collect() lists a parent before its children, so a group holding A then B gives group, A, B, and
// the reversal gives B, A, group.
std::vector<std::shared_ptr<DisplayObject>> TouchInput::under(Group& root, double x, double y) {
  std::vector<std::shared_ptr<DisplayObject>> out;
  collect(root, x, y, out);
  std::reverse(out.begin(), out.end());
  return out;
}

void TouchInput::setFocus(DisplayObject* obj, int id) {
  if (obj)
    focus_[id] = obj->shared_from_this();
  else
    focus_.erase(id);
}

void TouchInput::sceneChanged() {
  // start_ keeps its entries so that the end watches can still report where the touch began.
  for (auto& [id, at] : start_) stale_.insert(id);
  focus_.clear();
  active_.reset();
}

void TouchInput::dispatch(Group& root, TouchPhase phase, double x, double y, int id,
                          const std::function<bool()>& stop) {
  bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  if (phase == TouchPhase::Began) {
    // A new touch-down may reuse the id of a stale touch whose end never came.
    stale_.erase(id);
  } else if (stale_.count(id)) {
    if (last) {
      stale_.erase(id);
      runEndWatches(phase, x, y, id, start_.count(id) ? start_[id] : Vec2{x, y});
      start_.erase(id);
    }
    return;
  }
  if (!multitouch_) {
    if (phase == TouchPhase::Began) {
      // A second finger is ignored until the active one ends, and its own moves and end are
      // dropped below.
      if (active_ && *active_ != id) return;
      active_ = id;
    } else if (!active_ || *active_ != id) {
      return;
    }
  }
  if (phase == TouchPhase::Began) {
    // Watches left from an earlier touch with this id whose end never came: that touch is over.
    if (endWatch_.count(id))
      runEndWatches(TouchPhase::Cancelled, x, y, id, start_.count(id) ? start_[id] : Vec2{x, y});
    start_[id] = {x, y};
  }
  Vec2 st = start_.count(id) ? start_[id] : Vec2{x, y};

  std::vector<std::shared_ptr<DisplayObject>> targets;
  // A focused object gets the event even when the point lies outside it; if it has been destroyed,
  // the hit test takes over.
  if (auto it = focus_.find(id); it != focus_.end()) {
    if (auto f = it->second.lock())
      targets.push_back(f);
    else
      focus_.erase(it);
  }
  if (targets.empty()) targets = under(root, x, y);

  for (auto& t : targets) {
    if (stop && stop()) break;
    // A handler may have hidden or removed an object further down.
    if (!t->shown() || !t->hasTouchHandler()) continue;
    TouchEvent e{phase, x, y, st.x, st.y, id, t.get(), this};
    TouchHandler h = t->touchHandler();  // the handler may replace itself
    h(e);
  }
  if (last) {
    runEndWatches(phase, x, y, id, st);
    // Cleared after the handlers, so focus taken during the end event does not pass to the next
    // touch with this id.
    focus_.erase(id);
    start_.erase(id);
    if (active_ && *active_ == id) active_.reset();
  }
}

void TouchInput::onceEnded(int id, DisplayObject& owner, EndFn fn) {
  if (fn) endWatch_[id].push_back({owner.weak_from_this(), std::move(fn)});
}

void TouchInput::runEndWatches(TouchPhase phase, double x, double y, int id, Vec2 start) {
  auto it = endWatch_.find(id);
  if (it == endWatch_.end()) return;
  auto watches = std::move(it->second);  // a watch may set up another for a later touch
  endWatch_.erase(it);
  for (auto& w : watches) {
    auto owner = w.owner.lock();
    if (!owner) continue;
    w.fn(TouchEvent{phase, x, y, start.x, start.y, id, owner.get(), this});
  }
}

void TouchInput::dispatchWheel(Group& root, const WheelEvent& e) {
  std::vector<std::shared_ptr<DisplayObject>> hits;
  forEachObject(root, [&](DisplayObject& o) {
    if (o.wheelHandler() && o.shown() && o.hitTest(e.x, e.y)) hits.push_back(o.shared_from_this());
  });
  std::reverse(hits.begin(), hits.end());
  for (auto& h : hits) {
    // Read again at the time of the call, since an earlier handler may have cleared this one.
    WheelHandler fn = h->wheelHandler();
    if (fn) fn(e);
  }
}

}  // namespace eng
