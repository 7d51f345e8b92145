/*
 * Checks how kills turn into best-score text, saved records, coin bonuses and the end of the
 * level. The tests run a whole flight scene and work in two stages: addKill raises the count,
 * rewrites the best line and saves a record at once, while coins are paid later, when mainCheck
 * runs in the next frame. Hence the pattern of adding kills, stepping one frame and then reading
 * coins. How many kills fall between two frames matters, since mainCheck sees just the count they
 * add up to.
 */
#include "flight/kills_levels.h"

#include <gtest/gtest.h>

#include "flight_support.h"

namespace skarvel::test {
namespace {

using flight::addKill;

std::string line(Flight& run) { return run.s().kills.bestScoreLine->text(); }
// Reads the settings as saved rather than the scene's own state, so a match shows that addKill has
// already written the record.
int fileBest(Flight& run) { return run.h->fileSettings()["HighScoreWorldOne"].get<int>(); }

// The target is the next multiple of 25 strictly above the best, capped at 1000, and the level is
// that target divided by 25. A best of 24 gives 25 and level 1, while 25 itself already gives 50
// and level 2. From 1000 on, the cap keeps 1000 and level 40.
TEST(LevelBracket, FirstTwentyFiveMultipleAboveTheBest) {
  struct Case {
    int best, target, level;
  } cases[] = {{0, 25, 1},      {24, 25, 1},     {25, 50, 2},      {49, 50, 2},
               {975, 1000, 40}, {999, 1000, 40}, {1000, 1000, 40}, {4000, 1000, 40}};
  for (const auto& c : cases) {
    auto b = flight::levelBracketFor(c.best);
    EXPECT_EQ(b.target, c.target) << c.best;
    EXPECT_EQ(b.level, c.level) << c.best;
  }
  EXPECT_EQ(flight::bestScoreText(3, 25, 1), "Best Score - (3 / 25) - (Level 1)");
}

// With a stored best of 3, the third kill only equals it and the file still says 3. The fourth and
// fifth kills each beat the record, so 4 and then 5 are on disk without a frame having run.
TEST(AddKill, SavesOnlyOncePastTheStartBest) {
  Flight run({{"HighScoreWorldOne", 3}});
  auto& s = run.s();
  for (int i = 0; i < 3; ++i) addKill(s);
  EXPECT_EQ(line(run), "Best Score - (3 / 25) - (Level 1)");
  EXPECT_EQ(fileBest(run), 3);
  addKill(s);
  EXPECT_EQ(fileBest(run), 4);
  addKill(s);
  EXPECT_EQ(fileBest(run), 5);
  EXPECT_EQ(line(run), "Best Score - (5 / 25) - (Level 1)");
  // The left edge, centre minus half the width, stays at 5 after the text changes, so a longer
  // line grows to the right.
  EXPECT_EQ(s.kills.bestScoreLine->screenCentre().x - s.kills.bestScoreLine->width() / 2, 5);
}

TEST(Milestone, StoredBestOf24PaysAtTheTwentyFifthKill) {
  Flight run({{"HighScoreWorldOne", 24}, {"Coin", 1000}});
  auto& s = run.s();
  run.h->frames(1);
  for (int i = 0; i < 25; ++i) addKill(s);
  EXPECT_EQ(fileBest(run), 25);
  // The kill that reaches a target still shows the bracket it completes, although
  // levelBracketFor(25) by itself would give 50 and level 2.
  EXPECT_EQ(line(run), "Best Score - (25 / 25) - (Level 1)");
  run.h->frames(1);  // mainCheck pays the milestone
  EXPECT_EQ(coins(run), 1000 + 6250);
  // Paying also raises the count from 25 to 26, so later frames no longer find it on the
  // milestone. The next kill therefore makes 27, and that is also the best that gets saved.
  EXPECT_EQ(s.kills.count, 26);
  EXPECT_EQ(s.kills.milestoneText, "Level 1 Complete");
  eng::Text* caption = run.h->text("Level 1 Complete");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->embossed());
  EXPECT_EQ(caption->fontSize(), 50);
  // The amount is created together with the caption, as the topmost child of the group, but stays
  // hidden until the caption has gone.
  EXPECT_EQ(s.group->children().back().get(), run.h->text("+ 6250"));
  EXPECT_FALSE(run.h->text("+ 6250")->shown());
  run.h->waitMs(1000);
  EXPECT_DOUBLE_EQ(caption->xScale(), 1.5);

  run.h->waitMs(1000 - 1000.0 / 60);  // just short of 2000 ms
  EXPECT_NE(run.h->text("Level 1 Complete"), nullptr);
  run.h->frames(1);
  EXPECT_EQ(run.h->text("Level 1 Complete"), nullptr);
  ASSERT_NE(run.h->text("+ 6250"), nullptr);
  EXPECT_TRUE(run.h->text("+ 6250")->shown());
  // The amount has 2000 ms of its own, counted from the frame in which the caption disappeared.
  run.h->waitMs(2000 - 1000.0 / 60);
  EXPECT_NE(run.h->text("+ 6250"), nullptr);
  run.h->frames(1);
  EXPECT_EQ(run.h->text("+ 6250"), nullptr);

  // Paid once; the line is not rewritten until the next kill, which shows the new bracket.
  EXPECT_EQ(coins(run), 1000 + 6250);
  EXPECT_EQ(line(run), "Best Score - (25 / 25) - (Level 1)");
  addKill(s);
  EXPECT_EQ(line(run), "Best Score - (27 / 50) - (Level 2)");
  EXPECT_EQ(fileBest(run), 27);
}

TEST(Milestone, PaysOnlyWhenTheCountLandsOnItAtOrAboveTheBest) {
  struct Case {
    const char* what;
    int best;
    std::vector<int> killsPerStep;
    int paid;
  } cases[] = {
      {"two kills in one step skip 25", 24, {24, 2}, 0},
      {"one at a time from 0", 0, {25}, 1},
      {"a run below the best", 100, {25, 25}, 0},
      {"25 and 50 both paid", 0, {25, 24}, 2},  // 26 after the first pay, so 24 more land on 50
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Flight run({{"HighScoreWorldOne", c.best}, {"Coin", 0}});
    auto& s = run.s();
    // Each entry is a batch of kills followed by a single frame. With {24, 2} mainCheck sees 24
    // and then 26, never 25, so nothing is paid. With a best of 100, the counts 25 and 50 are both
    // seen but lie below the record.
    for (int n : c.killsPerStep) {
      for (int i = 0; i < n; ++i) addKill(s);
      run.h->frames(1);
    }
    EXPECT_EQ(coins(run), 6250.0 * c.paid);
  }
}

// One kill from 999 lands on 1000, so milestone 40 and the completed level each pay 6250, and the
// milestone lifts the count to 1001. Two kills in one step reach 1001 directly, miss the milestone
// and earn the completion bonus alone.
TEST(LevelComplete, RecordRunToExactly1000PaysTwice) {
  struct Case {
    int killsInOneStep;
    int paid;
    int countAfter;
  } cases[] = {{1, 2, 1001}, {2, 1, 1001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.killsInOneStep);
    Flight run({{"HighScoreWorldOne", 999}, {"Coin", 0}});
    run.h->frames(70);
    run.goTap();
    run.h->frames(1);
    auto& s = run.s();
    s.kills.count = 999;
    for (int i = 0; i < c.killsInOneStep; ++i) addKill(s);
    run.h->frames(1);
    EXPECT_EQ(coins(run), 6250.0 * c.paid);
    EXPECT_EQ(s.kills.count, c.countAfter);
    EXPECT_EQ(s.run.state(), flight::RunState::Complete);
    EXPECT_FALSE(s.jet.canThrust);
    // Completion empties the handler list, mainCheck included, which is why the 30 frames further
    // down add no more coins.
    EXPECT_TRUE(run.handlerNames().empty());
    EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
    EXPECT_FALSE(s.jet.flyButton->shown());
    EXPECT_FALSE(s.controls.pauseButton->shown());
    EXPECT_FALSE(s.jet.arrow->shown());
    ASSERT_NE(s.kills.levelCompletePanel, nullptr);
    EXPECT_TRUE(s.kills.levelCompletePanel->shown());
    EXPECT_EQ(run.h->engine().log.music.back()["action"], "stop");
    // Milestone 40 shows over the panel when it pays.
    eng::Text* caption = run.h->text("Level 40 Complete");
    EXPECT_EQ(caption != nullptr, c.paid == 2);
    run.h->frames(30);
    EXPECT_EQ(coins(run), 6250.0 * c.paid);
    EXPECT_TRUE(run.h->engine().log.channel("leaderboard").empty() ||
                run.h->engine().log.channel("leaderboard").back()["call"] != "setHighScore");
  }
}

// Every payment of the scene shows on the flight's coin counter at once; only a coin pickup bounces it.
TEST(CoinCounter, ShowsTheNewBalanceAfterBonusesAndShareRewards) {
  enum class Way { Milestone, LevelComplete, ShareReward };
  struct Case {
    const char* what;
    Way way;
    double paid;
  } cases[] = {
      {"milestone bonus", Way::Milestone, 6250},
      {"level complete with its milestone", Way::LevelComplete, 2 * 6250},
      {"share reward", Way::ShareReward, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Flight run({{"HighScoreWorldOne", c.way == Way::LevelComplete ? 999 : 0}, {"Coin", 4800}});
    auto& s = run.s();
    auto& counter = *s.hud.coinNumber;
    ASSERT_EQ(counter.text(), "4800");
    double before = 4800;
    if (c.way == Way::ShareReward) {
      run.h->frames(70);
      run.goTap();
      ASSERT_TRUE(run.flyUntilCrash());
      run.h->waitMs(3000);
      before = coins(run);  // the fall may have picked up a coin
      run.h->tap(250, 330);
    } else {
      run.go();
      run.quietSky();
      if (c.way == Way::LevelComplete) s.kills.count = 999;
      // Completing the level takes one kill, from 999 to 1000; the milestone case takes 25 from
      // zero.
      for (int i = c.way == Way::LevelComplete ? 999 : 0; i < (c.way == Way::LevelComplete ? 1000 : 25); ++i)
        addKill(s);
      run.h->frames(1);
    }
    EXPECT_EQ(coins(run), before + c.paid);
    // The cast to int matters: std::to_string on a double would give "11050.000000" instead of
    // "11050".
    EXPECT_EQ(counter.text(), std::to_string(int(before + c.paid)));
    EXPECT_EQ(counter.xScale(), 1);
  }
}

TEST(LevelComplete, ButtonsLeadToTerrainAndReplay) {
  struct Case {
    double x, y;
    const char* scene;
  } cases[] = {{510, 290, "terrain"}, {290, 290, "please_wait"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Flight run({{"HighScoreWorldOne", 999}});
    auto& s = run.s();
    // The flight has not been started here; mainCheck already runs during the intro and completes
    // the level from the count alone.
    s.kills.count = 1000;
    run.h->frames(1);
    run.h->touch(eng::TouchPhase::Began, c.x, c.y);
    eng::DisplayObject* b = std::string(c.scene) == "terrain"
                                ? (eng::DisplayObject*)s.kills.nextButton.get()
                                : (eng::DisplayObject*)s.kills.levelReplayButton.get();
    // Touching down only shrinks the button to 0.9; the scene changes when the finger lifts.
    EXPECT_DOUBLE_EQ(b->xScale(), 0.9);
    EXPECT_EQ(run.h->scene(), "world_1");
    run.h->touch(eng::TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(run.h->scene(), c.scene);
  }
}

}  // namespace
}  // namespace skarvel::test
