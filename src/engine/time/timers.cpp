#include "engine/time/timers.h"

#include <algorithm>

#include "engine/time/clock.h"

namespace eng {

TimerId Timers::after(double ms, std::function<void()> fn) { return every(ms, std::move(fn), 1); }

TimerId Timers::every(double ms, std::function<void()> fn, int iterations) {
  TimerId id = next_++;
  double p = std::max(0.0, ms);
  timers_.push_back({id, p, clock_.nowMs() + p, std::max(0, iterations), std::move(fn)});
  return id;
}

void Timers::cancel(TimerId id) {
  std::erase_if(timers_, [&](const T& t) { return t.id == id; });
}

bool Timers::active(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [&](const T& t) { return t.id == id; });
}

void Timers::cancelAll() { timers_.clear(); }

void Timers::update(const std::function<bool()>& stop) {
  double now = clock_.nowMs() + 1e-6;
  // Fire in due order; ids break ties so the earlier timer goes first.
  std::vector<TimerId> due;
  std::vector<std::pair<double, TimerId>> order;
  for (auto& t : timers_)
    if (t.due <= now) order.push_back({t.due, t.id});
  std::sort(order.begin(), order.end());
  for (const auto& entry : order) {
    const TimerId id = entry.second;  // clang 14 lambdas cannot capture a structured binding
    if (stop && stop()) return;
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const T& t) { return t.id == id; });
    if (it == timers_.end()) continue;  // cancelled by an earlier one
    auto fn = it->fn;
    if (it->left == 1) {
      timers_.erase(it);
    } else {
      if (it->left > 1) --it->left;
      it->due += std::max(it->period, 1e-3);
      if (it->due <= now) it->due = now + 1e-3;  // never more than once a frame
    }
    fn();
  }
}

}  // namespace eng
