#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

class Clock;
using TimerId = uint64_t;

// One-shot and repeating timers on the host clock. A timer fires at most once per frame; a repeating one
// keeps its own beat (next due = last due + period) so it does not drift.
class Timers {
 public:
  explicit Timers(const Clock& c) : clock_(c) {}
  TimerId after(double ms, std::function<void()> fn);
  // iterations 0 repeats without end.
  TimerId every(double ms, std::function<void()> fn, int iterations = 0);
  void cancel(TimerId id);
  bool active(TimerId id) const;
  void cancelAll();
  void update(const std::function<bool()>& stop = {});
  size_t size() const { return timers_.size(); }
  // The first frame of the clock at which update() would fire a timer; 0 when none is set.
  uint64_t nextDueFrame() const;

 private:
  struct T {
    TimerId id;
    double period, due;
    int left;  // 0 = endless
    std::function<void()> fn;
  };
  const Clock& clock_;
  std::vector<T> timers_;
  TimerId next_ = 1;
};

}  // namespace eng
