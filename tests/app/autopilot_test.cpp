#include "autopilot/autopilot.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace skarvel {
namespace {

struct Outcome {
  long framesFlown = 0;
  long shots = 0;
  double best = 0;
};

Outcome fly(uint64_t seed, int frames) {
  test::Harness h({.startScene = "world_1",
                   .seed = seed,
                   .settingsFile = {{"soundOn", false}, {"musicOn", false}, {"RateAppInAppStore", true}}});
  Autopilot pilot(h.engine());
  Outcome r;
  for (int i = 0; i < frames; ++i) {
    pilot.tick();
    h.frames(1);
    if (pilot.flying()) ++r.framesFlown;
  }
  r.shots = pilot.shots();
  r.best = h.fileSettings().value("HighScoreWorldOne", 0.0);
  return r;
}

// A fair player: over a minute of world 1 it takes off with GO, stays up for most of it, fires, and on
// some seeds clears the first level. Whatever it reached it reached through the controls alone.
TEST(Autopilot, FliesAMinuteOfWorldOneAndClearsALevelOnSomeSeeds) {
  int cleared = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    Outcome r = fly(seed, 3600);
    EXPECT_GT(r.framesFlown, 600) << "seed " << seed;
    EXPECT_GT(r.shots, 5) << "seed " << seed;
    if (r.best >= 25) ++cleared;
  }
  EXPECT_GE(cleared, 2);
}

}  // namespace
}  // namespace skarvel
