#pragma once
#include <string>

#include "flight_support.h"

namespace skarvel::test {

inline std::string worldName(int n) { return "world_" + std::to_string(n); }

// World n in flight with the default record plus overrides.
inline Flight worldRun(int n, Flight::Overrides o = {}, uint64_t seed = 1) {
  return Flight(o, seed, "Android", worldName(n));
}

}  // namespace skarvel::test
