#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <map>

namespace eng {

struct ScrollView::State {
  ScrollViewOptions opts;
  Group* content = nullptr;  // owned by the view; handlers never outlive it
  struct Drag {
    double xStart, yStart, lastX;
  };
  // Touch id to its drag; a touch that ended off the strip leaves a stale entry, told apart by its start.
  std::map<int, Drag> drags;

  double contentRight() const {
    if (opts.contentWidth > 0) return opts.contentWidth;
    double right = 0;
    for (auto& c : content->children()) {
      Vec2 o = c->boxOrigin();
      Affine m = c->localTransform();
      for (Vec2 p : {Vec2{o.x, o.y}, Vec2{o.x + c->width(), o.y + c->height()}, Vec2{o.x + c->width(), o.y},
                     Vec2{o.x, o.y + c->height()}})
        right = std::max(right, m.apply(p).x);
    }
    return right;
  }
  double maxScroll() const { return std::max(0.0, contentRight() - opts.width); }
  void scrollTo(double x) { content->setX(-std::clamp(x, 0.0, maxScroll())); }
  double scrollX() const { return -content->x(); }
};

ScrollView::ScrollView(ScrollViewOptions o) : view_(newGroup()), content_(newGroup()) {
  state_ = std::make_shared<State>();
  state_->opts = o;
  state_->content = content_.get();
  view_->name = "scrollView";
  view_->setPosition(o.left, o.top);
  view_->clipX = 0, view_->clipY = 0, view_->clipW = o.width, view_->clipH = o.height;
  view_->insert(content_);

  // The handlers share the state, which holds no pointer back to the view: no cycle.
  auto s = state_;
  view_->setTouchHandler([s](const TouchEvent& e) {
    auto it = s->drags.find(e.id);
    if (it != s->drags.end() && (it->second.xStart != e.xStart || it->second.yStart != e.yStart)) {
      s->drags.erase(it);
      it = s->drags.end();
    }
    bool last = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;
    if (it == s->drags.end() && last) return;
    if (e.phase == TouchPhase::Began || it == s->drags.end()) {
      // A finger that came in from outside the strip starts dragging where it enters.
      s->drags[e.id] = {e.xStart, e.yStart, e.x};
      return;
    }
    s->scrollTo(s->scrollX() - (e.x - it->second.lastX));
    it->second.lastX = e.x;
    if (last) s->drags.erase(it);
  });
  view_->setWheelHandler([s](const WheelEvent& e) {
    // Wheel up (or left) shows what lies to the left; a horizontal wheel counts as it is.
    s->scrollTo(s->scrollX() + (e.dx - e.dy) * s->opts.wheelStep);
  });
}

void ScrollView::insert(const ObjectPtr& obj) { content_->insert(obj); }

double ScrollView::scrollX() const { return state_->scrollX(); }

void ScrollView::scrollTo(double x) { state_->scrollTo(x); }

double ScrollView::maxScroll() const { return state_->maxScroll(); }

}  // namespace eng
