#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "autopilot/autopilot.h"
#include "harness.h"
#include "settings/defaults.h"

namespace skarvel {
namespace {

// The engine's live counts that a scene gives back when it goes (pictures stay cached, so not those).
struct Counts {
  long objects = 0, bodies = 0;
  size_t timers = 0, tweens = 0, handlers = 0;
  bool operator==(const Counts&) const = default;
};

Counts countsNow(test::Harness& h) {
  eng::LiveCounts c = h.engine().liveCounts();
  return {c.displayObjects, c.bodies, c.timers, c.tweens, c.frameHandlers};
}

std::ostream& operator<<(std::ostream& o, const Counts& c) {
  return o << c.objects << " objects, " << c.bodies << " bodies, " << c.timers << " timers, " << c.tweens
           << " tweens, " << c.handlers << " frame handlers";
}

// The autopilot plays the whole road again and again: the jet screen, the shop, the world screen, the
// speed screen, the loading screen, the designer, and a stretch of flight in each of the eight worlds. Each
// time it comes back to the world screen everything alive is what was alive the first time, and every
// take-off in a world starts with what the first one had.
TEST(Soak, EveryWorldAndTheRoadBetweenLeaveNothingBehind) {
  auto record = nlohmann::json::parse(settings::defaultRecord().json().dump());
  record["soundOn"] = record["musicOn"] = false;
  record["RateAppInAppStore"] = true;
  record["Coin"] = 1000000;  // saved up: world 6 flies only at a speed that must be bought
  test::Harness h({.startScene = "menu", .seed = 3, .settingsFile = record});
  Autopilot pilot(h.engine());
  pilot.tour({1, 2, 3, 4, 5, 6, 7, 8}, 900);

  std::set<std::string> scenes;
  std::map<int, long> flown;  // frames in the air per world
  std::optional<Counts> atWorldScreen;
  std::map<std::string, Counts> atTakeOff;
  bool flying = false;
  Counts peak;
  std::string last;
  long frame = 0;
  for (; frame < 30000 && (frame < 10000 || pilot.legs() < 9); ++frame) {
    pilot.tick();
    h.frames(1);
    const std::string scene = h.scene();
    scenes.insert(scene);
    Counts c = countsNow(h);
    if (pilot.flying()) {
      // Each take-off in a world starts from what the first one did.
      if (!flying) {
        auto [it, first] = atTakeOff.try_emplace(scene, c);
        if (!first) {
          EXPECT_EQ(c, it->second) << "taking off in " << scene << " at frame " << frame;
        }
      }
      ++flown[pilot.tourWorld()];
    }
    flying = pilot.flying();
    if (scene.rfind("world_", 0) == 0)
      peak = {std::max(peak.objects, c.objects), std::max(peak.bodies, c.bodies),
              std::max(peak.timers, c.timers), std::max(peak.tweens, c.tweens),
              std::max(peak.handlers, c.handlers)};
    // Compared a few frames after the world screen is built, before the autopilot's first tap on it.
    if (scene == "terrain" && last != "terrain") {
      h.frames(2);
      frame += 2;
      Counts now = countsNow(h);
      if (!atWorldScreen) {
        atWorldScreen = now;
      } else {
        EXPECT_EQ(now, *atWorldScreen) << "back on the world screen at frame " << frame;
      }
    }
    last = scene;
  }
  EXPECT_GE(pilot.legs(), 9) << "frames " << frame;
  for (const char* s : {"menu", "upgrade_items", "terrain", "speed", "please_wait", "custom_design"})
    EXPECT_TRUE(scenes.count(s)) << s;
  for (int w = 1; w <= 8; ++w) {
    EXPECT_TRUE(scenes.count("world_" + std::to_string(w))) << w;
    EXPECT_GT(flown[w], 600) << "frames flown in world " << w;
  }
  std::cout << "peak in flight: " << peak << "; on the world screen: " << atWorldScreen.value_or(Counts{})
            << "; frames " << frame << "\n";
  for (auto [w, f] : flown) std::cout << "world " << w << ": " << f << " frames flown\n";
}

}  // namespace
}  // namespace skarvel
