#include "engine/time/timers.h"

#include <algorithm>
#include <cmath>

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

uint64_t Timers::nextDueFrame() const {
  if (timers_.empty()) return 0;
  double due = timers_.front().due;
  for (auto& t : timers_) due = std::min(due, t.due);
  // The test update() makes, frame by frame from the next one.
  uint64_t f = clock_.frame() + 1;
  auto ms = [](uint64_t frame) { return double(frame) * 1000.0 / kFramesPerSecond + 1e-6; };
  if (ms(f) >= due) return f;
  uint64_t guess = uint64_t(std::ceil((due - 1e-6) * kFramesPerSecond / 1000.0));
  f = std::max(f, guess > 1 ? guess - 1 : 1);
  while (ms(f) < due) ++f;
  while (f > clock_.frame() + 1 && ms(f - 1) >= due) --f;
  return f;
}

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
