// Scenes give back what they take: a long session of screen changes and flights ends where it began.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "autopilot/autopilot.h"
#include "engine/device/platform_log.h"
#include "harness.h"

namespace eng {
void PrintTo(const LiveCounts& c, std::ostream* os) {
  *os << "{objects " << c.displayObjects << ", bodies " << c.bodies << ", pictures " << c.pictures
      << ", textures " << c.textures << ", timers " << c.timers << ", tweens " << c.tweens << ", handlers "
      << c.frameHandlers << ", log " << c.logEntries << "}";
}
}  // namespace eng

namespace skarvel::test {
namespace {

void showScene(Harness& h, const std::string& scene) {
  h.engine().runHandler([&] { h.engine().scenes.gotoScene(scene); });
  h.frames(1);
}

// The longest list the platform log holds, channels included.
size_t longestLogList(Harness& h) {
  size_t longest = 0;
  const nlohmann::json log = h.engine().log.toJson();
  for (auto& [name, list] : log.items())
    if (list.is_array()) longest = std::max(longest, list.size());
  return longest;
}

// The menu at rest: the press bounce of the last button over, the log's tail not yet full.
eng::LiveCounts menuAtRest(Harness& h) {
  showScene(h, "menu");
  h.waitMs(1500);
  eng::LiveCounts c = h.engine().liveCounts();
  // Compared on their own: the log fills up to its bound, the cache up to one entry per picture and font.
  c.logEntries = 0;
  c.pictures = 0;
  return c;
}

TEST(Memory, RoundTripsAndLongFlightsEndWhereTheyBegan) {
  Harness h;
  auto trip = [&] {
    ASSERT_TRUE(h.tapControl("control.jet.1"));
    ASSERT_TRUE(h.tapControl("control.next"));
    h.frames(2);
    ASSERT_EQ(h.scene(), "upgrade_items");
    h.frames(60);  // the upgrade screen has no way back but through the road; the menu is asked for
    showScene(h, "menu");
    ASSERT_EQ(h.scene(), "menu");
  };
  // Every picture and font of both screens and of a flight in the cache first.
  trip();
  showScene(h, "world_1");
  h.waitMs(1500);
  const eng::LiveCounts start = menuAtRest(h);
  ASSERT_GT(start.displayObjects, 0);

  for (int i = 0; i < 500; ++i) {
    trip();
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(menuAtRest(h), start);
  EXPECT_LE(longestLogList(h), 2 * eng::kPlatformLogTail);

  // A long flight in world 1, replayed after each crash, with shots, pickups and rockets on timers.
  showScene(h, "world_1");
  Autopilot pilot(h.engine());
  long flyingFrames = 0;
  for (int i = 0; i < 50000; ++i) {
    pilot.tick();
    h.frames(1);
    flyingFrames += pilot.flying();
  }
  EXPECT_GT(flyingFrames, 10000);
  EXPECT_GT(pilot.shots(), 100);
  const eng::LiveCounts flying = h.engine().liveCounts();
  ::testing::Test::RecordProperty("flying", ::testing::PrintToString(flying));
  EXPECT_LT(flying.bodies, 100);
  EXPECT_LT(flying.timers, 100);
  EXPECT_LE(longestLogList(h), 2 * eng::kPlatformLogTail);

  EXPECT_EQ(menuAtRest(h), start);
  size_t files = 0;
  for (auto& f : std::filesystem::recursive_directory_iterator(SKARVEL_DEFAULT_ASSETS))
    files += f.is_regular_file();
  EXPECT_LE(h.engine().liveCounts().pictures, files + 64);
}

}  // namespace
}  // namespace skarvel::test
