#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (an address, a token's hash): a steady rate with a burst on top.
namespace skarvel::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // `perSecond` 0 turns the limit off.
  RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst) {}

  // Zero when the request may go on; otherwise the whole seconds (at least 1) after which it may.
  int take(const std::string& key, Clock::time_point now = Clock::now());

  std::size_t size() const;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double rate_;
  double burst_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  Clock::time_point lastSweep_{};
};

}  // namespace skarvel::server
