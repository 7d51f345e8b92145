/*
 * Moves properties of display objects from their starting values to given targets over a span of
 * clock time. The starting values and time are recorded when a tween is made; each update then
 * works out progress from the clock instead of adding steps, and drops tweens that have finished
 * or whose object is gone.
 */
#include "engine/time/tweens.h"

#include <algorithm>

#include "engine/display/display_object.h"
#include "engine/time/clock.h"

namespace eng {

double ease(Easing e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (e == Easing::Linear) return t;
  // Bounce-out: the classic piecewise parabolas.
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  // For t = 0.5, t becomes 0.5 - 1.5 / 2.75, about -0.04545, and the result is 0.015625 + 0.75 =
  // 0.765625.
  if (t < 2 / d) return t -= 1.5 / d, n * t * t + 0.75;
  if (t < 2.5 / d) return t -= 2.25 / d, n * t * t + 0.9375;
  return t -= 2.625 / d, n * t * t + 0.984375;
}

TweenId Tweens::to(const std::shared_ptr<DisplayObject>& obj, TweenProps props, double ms, Easing e,
                   std::function<void()> onComplete) {
  TweenId id = next_++;
  TweenProps from;
  if (props.x) from.x = obj->x();
  if (props.y) from.y = obj->y();
  if (props.xScale) from.xScale = obj->xScale();
  if (props.yScale) from.yScale = obj->yScale();
  if (props.rotation) from.rotation = obj->rotation();
  if (props.alpha) from.alpha = obj->alpha();
  tweens_.push_back({id, obj, from, props, clock_.nowMs(), ms, e, std::move(onComplete)});
  return id;
}

void Tweens::cancel(TweenId id) {
  std::erase_if(tweens_, [&](const T& t) { return t.id == id; });
}

bool Tweens::active(TweenId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const T& t) { return t.id == id; });
}

void Tweens::cancelAll() { tweens_.clear(); }

void Tweens::update(const std::function<bool()>& stop) {
  double now = clock_.nowMs();
  // Walks a copy of the ids, because done may add or cancel tweens; one added meanwhile first
  // moves at the next update.
  std::vector<TweenId> ids;
  for (auto& t : tweens_) ids.push_back(t.id);
  for (TweenId id : ids) {
    if (stop && stop()) return;
    auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const T& t) { return t.id == id; });
    if (it == tweens_.end()) continue;
    auto obj = it->obj.lock();
    // The tween does not keep its object alive; if the object has gone, done is not called.
    if (!obj) {
      tweens_.erase(it);
      continue;
    }
    double p = it->ms > 0 ? (now - it->start) / it->ms : 1;
    // The tolerance absorbs rounding, so a tween ends on the frame its time is up: 100 ms from
    // frame 0 ends at frame 6.
    bool finished = p >= 1 - 1e-9;
    double k = finished ? 1 : ease(it->e, p);
    auto lerp = [k](const std::optional<double>& a, const std::optional<double>& b) {
      return *a + (*b - *a) * k;
    };
    const T& t = *it;
    if (t.to.x || t.to.y)
      obj->setPosition(t.to.x ? lerp(t.from.x, t.to.x) : obj->x(),
                       t.to.y ? lerp(t.from.y, t.to.y) : obj->y());
    if (t.to.xScale) obj->setXScale(lerp(t.from.xScale, t.to.xScale));
    if (t.to.yScale) obj->setYScale(lerp(t.from.yScale, t.to.yScale));
    if (t.to.rotation) obj->setRotation(lerp(t.from.rotation, t.to.rotation));
    if (t.to.alpha) obj->setAlpha(lerp(t.from.alpha, t.to.alpha));
    if (finished) {
      // Moved out and erased before the call, since done may change tweens_ and leave it and t
      // dangling.
      auto done = std::move(it->done);
      tweens_.erase(it);
      if (done) done();
    }
  }
}

}  // namespace eng
