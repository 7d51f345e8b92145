#include "engine/core/random.h"

#include <utility>

namespace eng {

Random& Random::instance() {
  static Random r;
  return r;
}

void Random::seed(uint64_t s) { state_ = s ^ 0x9E3779B97F4A7C15ull; }

// splitmix64: small, fast, and the same sequence on every platform.
uint64_t Random::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::range(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = next();
  while (v >= limit);
  return int(int64_t(lo) + int64_t(v % span));
}

double Random::unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace eng
