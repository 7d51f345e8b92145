/*
 * Checks the table of eight worlds from two sides: directly through its lookups, and by flying a
 * world with chosen settings and reading the result from the stage, the coins or the settings
 * file. The tests loop over worlds and build a new Flight for each case, so one case's settings do
 * not carry into the next. Tests that measure movement let frames pass and call goTap() first. The
 * world number goes into the failure messages or the trace, which tells a failing case from its
 * neighbours.
 */
#include "worlds/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "flight/kills_levels.h"
#include "worlds_support.h"

namespace skarvel::test {
namespace {

// Indexed by world number minus one. The first key does not follow the pattern of the others, so
// the keys cannot be built from the number.
const char* const kBestKeys[] = {"HighScoreWorldOne", "HighScoreWorld_2", "HighScoreWorld_3",
                                 "HighScoreWorld_4",  "HighScoreWorld_5", "HighScoreWorld_6",
                                 "HighScoreWorld_7",  "HighScoreWorld_8"};

TEST(Catalogue, EachWorldSceneFindsItsOwnEntry) {
  for (int n = 1; n <= 8; ++n) {
    const auto* e = worlds::findEntry(worldName(n));
    // ASSERT, not EXPECT, because the next lines dereference e.
    ASSERT_NE(e, nullptr) << n;
    EXPECT_EQ(e->sceneName, worldName(n));
    EXPECT_EQ(e->highScoreKey, kBestKeys[n - 1]);
    // Compares addresses: both lookups must hand out the same entry, not equal copies.
    EXPECT_EQ(&worlds::entryForScene(worldName(n)), e);
  }
  // The two lookups differ on an unknown name: findEntry() gives null, entryForScene() falls back
  // to the first world.
  EXPECT_EQ(worlds::findEntry("world_9"), nullptr);
  EXPECT_EQ(worlds::entryForScene("world_9").sceneName, "world_1");
}

TEST(Catalogue, ProductNameGivesTheThreeTexts) {
  for (int n = 1; n <= 8; ++n) {
    const auto& e = worlds::entryForScene(worldName(n));
    // Worlds 1 and 8 share one product name and worlds 2 to 7 the other.
    std::string product = (n == 1 || n == 8) ? "Skarvel" : "Ondrevo";
    EXPECT_EQ(e.scorePictureTitle, product + " Free") << n;
    EXPECT_EQ(e.ratePromptTitle, "Rate " + product + "?") << n;
    EXPECT_EQ(e.ratePromptMessage, "If you enjoy playing " + product +
                                       ", would you mind taking a moment to rate it? It won't take more "
                                       "than a minute. Thanks for your support!")
        << n;
  }
}

// The intro and the line read the world's own best; kills past it save under that key alone.
TEST(WorldBest, WorldFiveReadsAndWritesItsOwnKeyAlone) {
  // A level spans 25 kills and the line names the next one above the best. A best of 0 asks for 25
  // at level 1; a best of 30 is past 25, so it asks for 50 at level 2.
  struct Case {
    int best5;
    const char* intro;
  } cases[] = {{0, "Destroy ( 25 ) UFOs to complete level ( 1 )"},
               {30, "Destroy ( 50 ) UFOs to complete level ( 2 )"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best5);
    // Every other world's best high, and each different, so a wrong key shows in the bracket.
    Flight run({{"HighScoreWorldOne", 400},
                {"HighScoreWorld_2", 410},
                {"HighScoreWorld_3", 420},
                {"HighScoreWorld_4", 430},
                {"HighScoreWorld_5", c.best5},
                {"HighScoreWorld_6", 460},
                {"HighScoreWorld_7", 470},
                {"HighScoreWorld_8", 480}},
               1, "Android", "world_5");
    run.h->frames(1);
    ASSERT_NE(run.h->text(c.intro), nullptr);
    auto before = run.h->fileSettings();
    // With a best of 30 this makes 33 kills: the first 30 only draw level, and the last three
    // raise the saved best to 33. No frame runs before the file is read again, so the save must
    // not wait for one.
    for (int i = 0; i < c.best5 + 3; ++i) flight::addKill(run.s());
    auto after = run.h->fileSettings();
    EXPECT_EQ(after["HighScoreWorld_5"], c.best5 + 3);
    for (const char* key : kBestKeys)
      if (std::string(key) != "HighScoreWorld_5") {
        EXPECT_EQ(after[key], before[key]) << key;
      }
  }
}

// The bonus at each milestone, and the look of its texts and of the best-score line.
TEST(Milestone, BonusAndTextStylePerWorld) {
  struct Case {
    int world, bonus;
    bool embossed;
  } cases[] = {{1, 6250, true},   {2, 12500, true},  {3, 18750, true},  {4, 25000, true},
               {5, 31250, false}, {6, 37500, false}, {7, 50000, false}, {8, 6250, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world);
    std::string key = kBestKeys[c.world - 1];
    // The saved best is 24, so the 25th kill both completes level 1 and is the first to beat the
    // best.
    Flight run({{key.c_str(), 24}, {"Coin", 1000}}, 1, "Android", worldName(c.world));
    auto& s = run.s();
    run.h->frames(1);
    EXPECT_EQ(s.kills.bestScoreLine->embossed(), c.embossed);
    for (int i = 0; i < 25; ++i) flight::addKill(s);
    run.h->frames(1);
    // The total is exact, so the 25 kills may add no coins besides the bonus: world 3 must end at
    // 1000 + 18750 = 19750.
    EXPECT_EQ(coins(run), 1000 + c.bonus);
    eng::Text* caption = run.h->text("Level 1 Complete");
    eng::Text* plus = run.h->text("+ " + std::to_string(c.bonus));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(caption->embossed(), c.embossed);
    EXPECT_EQ(plus->embossed(), c.embossed);
    EXPECT_EQ(caption->fontSize(), 50);
  }
}

// The level layer moves by the chosen scene speed or the world's fixed 5; UFOs always by the object speed.
TEST(LevelLayer, ScrollStepPerWorldAgainstTheObjectSpeed) {
  // Worlds 1 to 3 and 8 follow sceneSpeed, worlds 4 to 7 keep to 5. World 1 moves its tile by 15,
  // while world 4 moves it by 5 although its sceneSpeed is 25.
  struct Case {
    int world;
    double objectSpeed, sceneSpeed, tileStep;
  } cases[] = {{1, 10, 15, 15}, {2, 15, 20, 20}, {3, 20, 25, 25}, {4, 20, 25, 5},
               {5, 20, 25, 5},  {6, 5, 10, 5},   {7, 15, 20, 5},  {8, 10, 15, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.world);
    Flight run({{"objectSpeed", c.objectSpeed}, {"sceneSpeed", c.sceneSpeed}}, 1, "Android",
               worldName(c.world));
    auto& s = run.s();
    run.h->frames(70);
    run.goTap();
    // Both positions are taken just before a single frame, so each difference below is one frame's
    // step to the left.
    double tile = s.backdrop.tile2->x(), ufo = s.squadron.ufos[0].sprite->x();
    run.h->frames(1);
    EXPECT_EQ(s.backdrop.tile2->x(), tile - c.tileStep);
    EXPECT_EQ(s.squadron.ufos[0].sprite->x(), ufo - c.objectSpeed);
  }
}

TEST(Pickups, BigCoinStartsAtTheEntrysCorner) {
  for (int n = 1; n <= 8; ++n) {
    Flight run({}, 1, "Android", worldName(n));
    auto& coin = run.pickup("coin_500");
    // The expected numbers are for the left and top edges, so half the size is taken off the
    // position first.
    EXPECT_EQ(coin.x() - coin.width() / 2, 700) << n;
    EXPECT_EQ(coin.y() - coin.height() / 2, n == 5 ? 0 : 300) << n;
  }
}

// Many comebacks of each pickup: every height within the entry's range, and the range's low end reached.
TEST(Pickups, ComeBackAtTheEntrysHeights) {
  const char* names[] = {"rocketPack", "shieldPickup", "fuelGallon", "coin_50", "coin_100", "coin_500"};
  // Column i of lo and hi belongs to names[i]. Only the third column, fuelGallon, departs from the
  // rest of its row: its upper limit is 400 in worlds 1 and 7, and its lower limit is 50 in world
  // 6.
  struct Case {
    int world;
    int lo[6];
    int hi[6];
  } cases[] = {
      {1, {90, 90, 90, 90, 90, 90}, {480, 480, 400, 480, 480, 480}},
      {4, {50, 50, 50, 50, 50, 50}, {480, 480, 480, 480, 480, 480}},
      {5, {50, 50, 50, 50, 50, 50}, {480, 480, 480, 480, 480, 480}},
      {6, {90, 90, 50, 90, 90, 90}, {480, 480, 480, 480, 480, 480}},
      {7, {90, 90, 90, 90, 90, 90}, {480, 480, 400, 480, 480, 480}},
  };
  for (const auto& c : cases) {
    Flight run({}, 7, "Android", worldName(c.world));
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(std::to_string(c.world) + " " + names[i]);
      auto& p = run.s().pickups[names[i]];
      double lo = 1e9, hi = -1e9;
      for (int k = 0; k < 400; ++k) {
        // Puts the pickup off the left edge and calls its step by hand, so 400 comebacks need no
        // engine frames.
        p.image->setX(-60);
        p.step->fn();
        lo = std::min(lo, p.image->y());
        hi = std::max(hi, p.image->y());
      }
      EXPECT_GE(lo, c.lo[i]);
      EXPECT_LE(hi, c.hi[i]);
      // The extremes must also come within 15 of both ends, or a range that is too narrow would
      // pass. For fuelGallon in world 1 the lowest must be from 90 to below 105 and the highest
      // above 385, up to 400.
      EXPECT_LT(lo, c.lo[i] + 15);
      EXPECT_GT(hi, c.hi[i] - 15);
    }
  }
}

// Worlds 5 to 7 have no chooser and yet show the colour chosen in worlds 1 to 4; world 8 has its own keys.
TEST(ColourFill, KeysAndChooserPerWorld) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    Flight run({{"ColorR", 10},
                {"ColorG", 20},
                {"ColorB", 30},
                {"Color_C_R", 40},
                {"Color_C_G", 50},
                {"Color_C_B", 60}},
               1, "Android", worldName(n));
    auto& s = run.s();
    // The outer parentheses are needed: without them the macro would split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(fillOf(*s.backdrop.colourFill), (n == 8 ? Rgb{40, 50, 60} : Rgb{10, 20, 30}));
    EXPECT_EQ(s.chooser.button != nullptr, n <= 4);
    run.h->frames(70);
    run.goTap();
    run.h->frames(1);
    // Checked in all eight worlds, so the fly button must show after goTap() with or without a
    // chooser.
    EXPECT_TRUE(s.jet.flyButton->shown());
  }
}

TEST(BoundWarning, NeverInWorldEight) {
  // World 7 is the counterpart: the same height of 460 must show the strip there, which proves
  // that the height is enough to trigger it.
  for (int n : {7, 8}) {
    Flight run({}, 1, "Android", worldName(n));
    auto& s = run.s();
    run.h->frames(70);
    s.jet.sprite->setY(460);
    // The strip is read one frame after the jet is moved, so the game has had a step to react.
    run.h->frames(1);
    EXPECT_EQ(s.jet.boundStrip->isVisible(), n != 8);
  }
}

}  // namespace
}  // namespace skarvel::test
