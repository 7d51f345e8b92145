#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace skarvel::server {

int RateLimiter::take(const std::string& key, Clock::time_point now) {
  if (rate_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  // A full bucket says nothing a new one would not: drop them now and then, so a flood of fresh
  // addresses or made-up tokens cannot grow the map without end.
  if (now - lastSweep_ > std::chrono::seconds(buckets_.size() > 100000 ? 1 : 10)) {
    std::erase_if(buckets_, [&](const auto& kv) {
      double refill = std::chrono::duration<double>(now - kv.second.at).count() * rate_;
      return kv.second.tokens + refill >= burst_;
    });
    lastSweep_ = now;
  }
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    double elapsed = std::chrono::duration<double>(now - b.at).count();
    b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * rate_);
    b.at = now;
  }
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
}

std::size_t RateLimiter::size() const {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}

}  // namespace skarvel::server
