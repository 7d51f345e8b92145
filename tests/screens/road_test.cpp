#include <gtest/gtest.h>

#include "fixtures.h"

namespace skarvel::test {
namespace {

TEST(Road, FreshRecordWalksFromTheJetScreenIntoTheFirstWorld) {
  Harness h;
  ASSERT_EQ(h.scene(), "menu");
  tapTile(h, "plane_1.png");
  h.tapControl("control.next");
  ASSERT_EQ(h.scene(), "upgrade_items");
  h.tapControl("control.next");
  ASSERT_EQ(h.scene(), "terrain");
  tapTile(h, "terrain_1.png");
  h.tapControl("control.next");
  ASSERT_EQ(h.scene(), "speed");
  h.tapControl("control.speed.2");
  h.tapControl("control.next");
  ASSERT_EQ(h.scene(), "please_wait");
  h.waitMs(1020);
  EXPECT_EQ(h.scene(), "world_1");

  auto file = h.fileSettings();
  EXPECT_EQ(file["Jet"], "jet1.png");
  EXPECT_EQ(file["world"], "world_1");
  EXPECT_EQ(file["objectSpeed"], 10);
  EXPECT_EQ(file["sceneSpeed"], 15);
  EXPECT_EQ(file["Coin"], 1000);

  // Each screen asked for its banner as it was built; the loading screen asks for none.
  std::vector<double> ys;
  for (auto& b : h.engine().log.channel("banners"))
    if (b["action"] == "show") ys.push_back(b["y"]);
  ys.resize(4);
  EXPECT_EQ(ys, (std::vector<double>{435, 0, 435, 435}));

  // Left alone after GO, the jet falls to the floor; the game-over panel leads back to the world screen.
  h.frames(2);
  if (!h.alert().is_null()) h.engine().dialogs.dismissAlert();  // the rate prompt may come first
  ASSERT_TRUE(h.tapControl("control.go"));
  for (int i = 0; i < 30 && !shown(h, "menu_level_btn.png"); ++i) h.waitMs(500);
  ASSERT_TRUE(h.tapControl("control.over.menu"));
  EXPECT_EQ(h.scene(), "terrain");
}

}  // namespace
}  // namespace skarvel::test
