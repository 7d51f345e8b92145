#pragma once
#include <cstdint>

namespace eng {

// The one random source of the process, so a seed replays a whole run.
class Random {
 public:
  static Random& instance();
  void seed(uint64_t s);
  // Uniform whole number in [lo, hi], both included.
  int range(int lo, int hi);
  double unit();  // [0, 1)

 private:
  uint64_t next();
  uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

inline int randomRange(int lo, int hi) { return Random::instance().range(lo, hi); }

}  // namespace eng
