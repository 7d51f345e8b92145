#include <gtest/gtest.h>

#include <algorithm>

#include "worlds_support.h"

namespace skarvel::test {
namespace {

// GO's handlers after a pause: the thirteen, with the far layer after the level tiles in worlds 5 to 7 and
// the obstacles before mainCheck in worlds 2 to 7.
TEST(FrameHandlers, ThirteenFifteenOrSeventeenByWorld) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    bool far = n >= 5 && n <= 7, obstacles = n >= 2 && n <= 7;
    std::vector<std::string> expect;
    for (const auto& h : kSceneHandlers) {
      if (h == "mainCheck" && obstacles) expect.insert(expect.end(), {"woodBrickOne", "woodBrickTwo"});
      expect.push_back(h);
      if (h == "tile2" && far) expect.insert(expect.end(), {"farTile1", "farTile2"});
    }
    EXPECT_EQ(expect.size(), far ? 17u : obstacles ? 15u : 13u);
    Flight run({}, 1, "Android", worldName(n));
    run.go();
    run.h->frames(3);
    run.pause();
    EXPECT_TRUE(run.handlerNames().empty());
    run.goTap();
    EXPECT_EQ(run.handlerNames(), expect);
  }
}

// Two tiles placed by their bottom-left corners, 2 a frame whatever the speed, the level layer's wrap;
// they freeze on pause.
TEST(FarLayer, DriftsTwoAFrameAndWrapsLikeTheLevelLayer) {
  for (int n : {5, 6, 7}) {
    SCOPED_TRACE(n);
    Flight run({{"objectSpeed", 20}, {"sceneSpeed", 25}}, 1, "Android", worldName(n));
    auto& far = run.s().farLayer;
    ASSERT_NE(far.tile1, nullptr);
    const char* images[] = {"", "", "", "", "", "star_bg.png", "star_bg_black.png", "bg_galaxy.png"};
    for (auto* t : {far.tile1.get(), far.tile2.get()}) {
      EXPECT_EQ(t->file(), images[n]);
      EXPECT_EQ(t->width(), 828);
      EXPECT_EQ(t->height(), 480);
      EXPECT_EQ(t->y(), 480);
      EXPECT_EQ(t->body(), nullptr);
    }
    run.h->frames(70);
    EXPECT_EQ(far.tile1->x(), 0);
    EXPECT_EQ(far.tile2->x(), 800);
    run.goTap();
    run.h->frames(10);
    EXPECT_EQ(far.tile1->x(), -20);
    EXPECT_EQ(far.tile2->x(), 780);
    far.tile1->setX(-800);
    run.h->frames(1);
    EXPECT_EQ(far.tile1->x(), -802);  // exactly -800 moves once more
    run.h->frames(1);
    EXPECT_EQ(far.tile1->x(), far.tile2->x() + 800);  // then comes back behind the other tile
    double x = far.tile1->x();
    run.h->frames(1);
    EXPECT_EQ(far.tile1->x(), x - 2);
    run.pause();
    run.h->frames(10);
    EXPECT_EQ(far.tile1->x(), x - 2);
  }
  Flight none;
  EXPECT_EQ(none.s().farLayer.tile1, nullptr);
}

// From the bottom: the strips, the fill, then the far and the level layers in the world's order, the
// warning strip, the obstacles and the jet.
TEST(FarLayer, StacksBelowTheLevelLayerInFiveAndSixAboveItInSeven) {
  for (int n : {5, 6, 7}) {
    SCOPED_TRACE(n);
    Flight run({}, 1, "Android", worldName(n));
    auto& s = run.s();
    const auto& kids = s.group->children();
    auto at = [&](const eng::ObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
    std::vector<eng::ObjectPtr> order = {s.backdrop.ceiling, s.backdrop.floor, s.backdrop.colourFill};
    std::vector<eng::ObjectPtr> level = {s.backdrop.tile1, s.backdrop.tile2};
    std::vector<eng::ObjectPtr> far = {s.farLayer.tile1, s.farLayer.tile2};
    for (auto& o : n == 7 ? level : far) order.push_back(o);
    for (auto& o : n == 7 ? far : level) order.push_back(o);
    order.insert(order.end(),
                 {s.jet.boundStrip, s.obstacles.items[0].image, s.obstacles.items[1].image, s.jet.sprite});
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(at(order[i]), long(i)) << i;
  }
}

}  // namespace
}  // namespace skarvel::test
