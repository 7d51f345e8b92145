/*
 * Drives the speed screen and the loading screen through a harness that openAt builds from a scene
 * name and a set of changed settings. Every case opens a fresh screen, so no row of a table
 * depends on the one before it. Input goes in as taps, alert answers and elapsed time; results are
 * read back from the pictures shown, the scene name, the alert and the settings file. The scale of
 * a tile tells whether it was chosen: one that was not stays at 0.8.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace skarvel::test {
namespace {

// Indexed by speed minus one, so speed 3 is kTiles[2].
const char* const kTiles[] = {"speed_1.png", "speed_2.png", "speed_3.png", "speed_4.png"};

TEST(SpeedScreen, OffersTheSpeedsOfTheWorld) {
  struct Case {
    const char* world;
    // Must be ascending: the loop below collects the visible speeds from 1 to 4 and the vectors
    // are compared in order.
    std::vector<int> offered;
  } cases[] = {{"world_1", {1, 2}},       {"world_2", {1, 2}},      {"world_3", {2}},
               {"world_4", {2, 3, 4}},    {"world_5", {2, 3, 4}},   {"world_6", {3, 4}},
               {"world_7", {1, 2, 3, 4}}, {"world_8", {1, 2, 3, 4}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.world);
    auto h = openAt("speed", {{"world", c.world}});
    std::vector<int> offered;
    for (int s = 1; s <= 4; ++s)
      if (shown(*h, kTiles[s - 1])) offered.push_back(s);
    EXPECT_EQ(offered, c.offered);
    // A hidden tile takes no touch.
    for (int s = 1; s <= 4; ++s) {
      if (shown(*h, kTiles[s - 1])) continue;
      // Aims at the place of the hidden tile by coordinates: speed 3 sits at x = 100 + 200 * 2 =
      // 500.
      h->tap(100 + 200 * (s - 1), 220);
      EXPECT_DOUBLE_EQ(scaleOf(*h, kTiles[s - 1]), 0.8);
    }
  }
}

TEST(SpeedScreen, NextWritesTheChosenSpeed) {
  struct Case {
    int speed;
    int objectSpeed, sceneSpeed;
  } cases[] = {{1, 5, 10}, {2, 10, 15}, {3, 15, 20}, {4, 20, 25}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // world_7 offers all four speeds, so one world serves every row.
    auto h = openAt("speed", {{"world", "world_7"}});
    h->tapControl("control.speed." + std::to_string(c.speed));
    h->tapControl("control.next");
    EXPECT_EQ(h->scene(), "please_wait");
    EXPECT_EQ(h->fileSettings()["objectSpeed"], c.objectSpeed);
    EXPECT_EQ(h->fileSettings()["sceneSpeed"], c.sceneSpeed);
  }
}

TEST(SpeedScreen, LockedSpeedIsBoughtForTheAmountTheAlertNames) {
  struct Case {
    const char* key;
    const char* locked;
    const char* unlocked;
    const char* control;
  } cases[] = {{"speedTwo", "speed_2L.png", "speed_2.png", "control.speed.2.locked"},
               {"speedThree", "speed_3L.png", "speed_3.png", "control.speed.3.locked"},
               {"speedFour", "speed_4L.png", "speed_4.png", "control.speed.4.locked"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    {
      // The balance equals the price, so the purchase must leave exactly 0.
      auto h = openAt("speed", {{"world", "world_7"}, {c.key, c.locked}, {"Coin", 100000}});
      h->tapControl(c.control);
      EXPECT_TRUE(shown(*h, "buy_btn.png"));
      EXPECT_FALSE(shown(*h, "next_btn.png"));
      h->tapControl("control.buy");
      EXPECT_EQ(h->alert()["title"], "UNLOCK SPEED");
      EXPECT_EQ(h->alert()["message"], "UNLOCK SPEED FOR $ 100000 ");
      h->answerAlert(1);
      EXPECT_EQ(h->fileSettings()[c.key], c.unlocked);
      EXPECT_EQ(h->fileSettings()["Coin"], 0);
      // Rebuilt with the speed open and nothing chosen.
      EXPECT_EQ(h->scene(), "speed");
      EXPECT_TRUE(shown(*h, c.unlocked));
      EXPECT_TRUE(h->text("0"));
      // Next keeps the screen open because the purchase unlocks the speed without choosing it.
      h->tapControl("control.next");
      EXPECT_EQ(h->scene(), "speed");
    }
    {
      // One coin short of the price.
      auto h = openAt("speed", {{"world", "world_7"}, {c.key, c.locked}, {"Coin", 99999}});
      // The whole file is compared later, so a change to any key would fail the case, not just one
      // to the coins.
      auto before = h->fileSettings();
      h->tapControl(c.control);
      h->tapControl("control.buy");
      h->answerAlert(1);
      EXPECT_EQ(h->alert()["title"], "NOT ENOUGH COINS");
      EXPECT_EQ(h->alert()["buttons"], (nlohmann::json{"OK", "BUY COINS"}));
      h->answerAlert(2);
      EXPECT_EQ(h->scene(), "buy_gold");
      EXPECT_EQ(h->fileSettings(), before);
    }
  }
}

TEST(SpeedScreen, LockKeyHoldingNeitherNameCannotBeChosen) {
  // "fast.png" names no picture: the tile shows the key's default, and stays inert.
  auto h = openAt("speed", {{"world", "world_7"}, {"speedFour", "fast.png"}});
  EXPECT_TRUE(h->images("fast.png").empty());
  h->tapImage("speed_4.png");
  EXPECT_DOUBLE_EQ(scaleOf(*h, "speed_4.png"), 0.8);
  EXPECT_TRUE(shown(*h, "next_btn.png"));
}

TEST(LoadingScreen, SpinsForOneSecondThenOpensTheStoredWorld) {
  struct Case {
    const char* world;
    const char* to;
  } cases[] = {
      {"world_1", "world_1"}, {"world_5", "world_5"}, {"world_8", "world_8"}, {"nowhere", "terrain"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.world);
    auto h = openAt("please_wait", {{"world", c.world}});
    auto* word = h->text("Loading");
    ASSERT_TRUE(word);
    EXPECT_EQ(word->fontSize(), 65);
    EXPECT_DOUBLE_EQ(word->xScale(), 0.7);
    auto* big = h->image("loaderBig.png");
    auto* small = h->image("loaderSmall.png");
    EXPECT_DOUBLE_EQ(big->rotation(), -180);
    // Two frames turn the big picture by 10 degrees, from -180 to -170.
    h->frames(2);
    EXPECT_DOUBLE_EQ(big->rotation(), -170);
    EXPECT_DOUBLE_EQ(small->rotation(), 8);
    // The waits bracket the one-second mark: 900 ms must still show the loading screen, and 900 +
    // 120 = 1020 ms must have left it.
    h->waitMs(900);
    EXPECT_EQ(h->scene(), "please_wait");
    h->waitMs(120);
    EXPECT_EQ(h->scene(), c.to);
    EXPECT_FALSE(h->text("Loading"));
  }
}

}  // namespace
}  // namespace skarvel::test
