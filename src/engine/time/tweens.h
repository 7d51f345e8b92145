/*
 * Keeps the running tweens in one vector and measures time by a Clock it only refers to, so that
 * Clock must outlive it. The id that to() returns is the handle for cancel() and active().
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eng {

class Clock;
class DisplayObject;
using TweenId = uint64_t;

enum class Easing { Linear, OutBounce };
double ease(Easing e, double t);

struct TweenProps {
  std::optional<double> x, y, xScale, yScale, rotation, alpha;
};

// Tweens move an object's properties from their values at the start to the given ones over a time.
class Tweens {
 public:
  explicit Tweens(const Clock& c) : clock_(c) {}
  TweenId to(const std::shared_ptr<DisplayObject>& obj, TweenProps props, double ms,
             Easing e = Easing::Linear, std::function<void()> onComplete = {});
  void cancel(TweenId id);
  bool active(TweenId id) const;
  void cancelAll();
  void update(const std::function<bool()>& stop = {});
  size_t size() const { return tweens_.size(); }

 private:
  struct T {
    TweenId id;
    // Weak, so a running tween does not keep its object alive; lock it before each use.
    std::weak_ptr<DisplayObject> obj;
    TweenProps from, to;
    double start, ms;
    Easing e;
    std::function<void()> done;
  };
  const Clock& clock_;
  std::vector<T> tweens_;
  TweenId next_ = 1;
};

}  // namespace eng
