#include "flight/crash_gameover.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/random.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// GO, let the jet fall onto the floor strip, and wait for the game-over panel.
void crashAndWait(Flight& run) {
  run.h->frames(70);
  run.goTap();
  ASSERT_TRUE(run.flyUntilCrash());
  run.h->waitMs(3000);
}

TEST(Crash, JetLeftAloneFallsOntoTheFloorAndCrashesOnce) {
  Flight run({{"HighScoreWorldOne", 7}});
  run.h->frames(70);
  run.goTap();
  auto& s = run.s();
  ASSERT_TRUE(run.flyUntilCrash());
  EXPECT_GT(s.jet.sprite->y(), 440);
  EXPECT_FALSE(s.jet.canThrust);
  EXPECT_TRUE(run.handlerNames().empty());
  run.h->frames(1);
  EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
  EXPECT_FALSE(s.jet.sprite->shown());
  EXPECT_FALSE(s.controls.pauseButton->shown());
  EXPECT_FALSE(s.jet.flyButton->shown());
  EXPECT_FALSE(s.jet.arrow->shown());
  EXPECT_TRUE(s.explosion->shown());
  EXPECT_TRUE(s.explosion->isPlaying());
  EXPECT_EQ(s.explosion->xScale(), 3);
  EXPECT_NEAR(s.explosion->x(), s.jet.sprite->x(), 1e-9);
  EXPECT_NEAR(s.explosion->y(), s.jet.sprite->y(), 1e-9);
  auto& log = run.h->engine().log;
  EXPECT_EQ(log.vibrations, 1);
  EXPECT_EQ(std::count(log.effects.begin(), log.effects.end(),
                       run.h->engine().audio.fileOf(run.h->app().sounds.bombOneSound)),
            1);

  // Music plays on until game over, which comes 3000 ms after the crash.
  EXPECT_NE(log.music.back()["action"], "stop");
  run.h->waitMs(3000 - 2 * 1000.0 / 60);
  EXPECT_EQ(s.crash.panel, nullptr);
  run.h->frames(1);
  ASSERT_NE(s.crash.panel, nullptr);
  EXPECT_EQ(log.vibrations, 1);
  EXPECT_EQ(log.music.back()["action"], "stop");
  EXPECT_EQ(log.channel("leaderboard").back()["call"], "setHighScore");
  EXPECT_EQ(log.channel("leaderboard").back()["value"], 7);
  EXPECT_TRUE(log.captures.empty());  // no score picture off iOS

  // Buttons under the panel, icons over it.
  const auto& kids = s.group->children();
  auto at = [&](const eng::ObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
  EXPECT_LT(at(s.crash.menuButton), at(s.crash.panel));
  EXPECT_LT(at(s.crash.replayButton), at(s.crash.panel));
  EXPECT_GT(at(s.crash.facebookIcon), at(s.crash.panel));
  EXPECT_EQ(s.root->children().back(), s.explosion);
}

TEST(Crash, HandlerCountsOnlyTheJetsFirstBeganContact) {
  Flight run;
  auto& s = run.s();
  auto other = eng::newRect(0, 0, 10, 10);
  other->myName = "fireBall";
  (*s.crash.handler)({eng::CollisionPhase::Began, s.backdrop.floor.get(), other.get()});
  EXPECT_NE(s.run.state(), flight::RunState::Crashed);
  (*s.crash.handler)({eng::CollisionPhase::Ended, s.backdrop.floor.get(), s.jet.sprite.get()});
  EXPECT_NE(s.run.state(), flight::RunState::Crashed);
  (*s.crash.handler)({eng::CollisionPhase::Began, s.backdrop.floor.get(), s.jet.sprite.get()});
  EXPECT_EQ(s.run.state(), flight::RunState::Crashed);
  (*s.crash.handler)({eng::CollisionPhase::Began, s.backdrop.floor.get(), s.jet.sprite.get()});
  run.h->waitMs(3100);
  EXPECT_EQ(run.h->engine().log.vibrations, 1);
  EXPECT_EQ(run.h->images("game_over_bg.png").size(), 1u);
}

TEST(GameOver, ButtonsLeadToTerrainAndReplay) {
  struct Case {
    double x, y;
    const char* scene;
  } cases[] = {{60, 375, "terrain"}, {740, 375, "please_wait"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Flight run;
    crashAndWait(run);
    run.h->touch(TouchPhase::Began, c.x, c.y);
    EXPECT_EQ(run.h->scene(), "world_1");
    run.h->touch(TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(run.h->scene(), c.scene);
  }
}

TEST(Share, EveryPressPaysAThousandAndSaves) {
  struct Case {
    double x;
    std::string ShareLinks::*url;
  } cases[] = {
      {250, &ShareLinks::facebookURL}, {400, &ShareLinks::twitterURLtwo}, {550, &ShareLinks::googlePlusURL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Flight run;
    crashAndWait(run);
    auto& log = run.h->engine().log;
    size_t urls = log.urls.size();
    double before = coins(run);
    for (int i = 0; i < 5; ++i) run.h->tap(c.x, 330);
    EXPECT_EQ(coins(run), before + 5000);
    ASSERT_EQ(log.urls.size(), urls + 5);
    EXPECT_EQ(log.urls.back(), run.h->app().links.*c.url);
    EXPECT_EQ(
        std::count(run.h->console.begin(), run.h->console.end(), "The User is rewarded with 1000+ coins"), 5);
  }
}

TEST(Share, IosTweetPaysUnlessCancelledAndAttachesTheScorePicture) {
  Flight run({{"HighScoreWorldOne", 30}}, 1, "iPhone OS");
  crashAndWait(run);
  auto& e = run.h->engine();
  double before = coins(run);
  EXPECT_TRUE(e.fileExists("score.png"));
  EXPECT_EQ(e.log.captures.back(), "score.png");
  // The picture's objects never stay on screen.
  EXPECT_EQ(run.h->textStartingWith("Level "), nullptr);
  EXPECT_EQ(run.h->text("Skarvel Free"), nullptr);

  run.h->tap(400, 330);
  ASSERT_TRUE(e.dialogs.composerOpen());
  auto popup = e.log.popups.back();
  EXPECT_EQ(popup["message"], "I reached Level 2 in this FUN,CHALLENGING & ADDICTIVE GAME.");
  EXPECT_EQ(popup["urls"], nlohmann::json::array({run.h->app().links.twitterURL}));
  EXPECT_EQ(std::filesystem::path(popup["image"].get<std::string>()).filename(), "score.png");
  EXPECT_TRUE(e.log.urls.empty() || e.log.urls.back() != run.h->app().links.twitterURLtwo);
  e.dialogs.answerComposer("cancelled");
  EXPECT_EQ(coins(run), before);
  run.h->tap(400, 330);
  e.dialogs.answerComposer("sent");
  EXPECT_EQ(coins(run), before + 1000);
}

// Drawn over the frames after the game over, as the browser draws it, the score picture still shows what
// the game-over step showed; a tweet tapped before it is done attaches it whole.
TEST(Share, AScorePictureDrawnOverLaterFramesIsTheSameAndTheTweetWaitsForIt) {
  auto picture = [](double sliceMs, bool tweetAtOnce) {
    Flight run({{"HighScoreWorldOne", 30}}, 1, "iPhone OS");
    auto& e = run.h->engine();
    e.captureSliceMs = sliceMs;  // so small that each frame draws one step
    crashAndWait(run);
    std::filesystem::path file = e.documentsDir() / "score.png";
    if (sliceMs > 0) {
      EXPECT_TRUE(e.picturesPending());
      EXPECT_FALSE(std::filesystem::exists(file));
      // The objects are gone from the tree at once, whatever is still to be drawn.
      EXPECT_EQ(run.h->textStartingWith("Level "), nullptr);
    }
    if (tweetAtOnce) {
      run.h->tap(400, 330);
      EXPECT_TRUE(e.dialogs.composerOpen());
    } else {
      // The scene goes on meanwhile: the explosion plays, the panel is up.
      for (int i = 0; i < 600 && e.picturesPending(); ++i) run.h->frames(1);
    }
    EXPECT_FALSE(e.picturesPending());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string atOnce = picture(0, false);
  ASSERT_GT(atOnce.size(), 1000u);
  EXPECT_TRUE(atOnce == picture(1e-9, false));
  EXPECT_TRUE(atOnce == picture(1e-9, true));
}

TEST(RatePrompt, RolledOnceAtConstruction) {
  // Look for a seed that rolls a 5.
  int seed = 0;
  for (int i = 1; i <= 200 && !seed; ++i) {
    Flight run({{"RateAppInAppStore", false}}, i);
    if (run.h->engine().dialogs.alertOpen()) seed = i;
  }
  ASSERT_NE(seed, 0);
  {
    Flight run({{"RateAppInAppStore", false}}, seed);
    auto a = run.h->alert();
    EXPECT_EQ(a["title"], "Rate Skarvel?");
    EXPECT_EQ(a["buttons"], nlohmann::json::array({"No, Thanks", "Rate It Now"}));
    EXPECT_EQ(
        a["message"],
        "If you enjoy playing Skarvel, would you mind taking a moment to rate it? It won't take more than a "
        "minute. Thanks for your support!");
    run.h->answerAlert(2);
    EXPECT_EQ(run.h->fileSettings()["RateAppInAppStore"], true);
    auto popup = run.h->engine().log.popups.back();
    EXPECT_EQ(popup["popup"], "rate");
    EXPECT_EQ(popup["supportedAndroidStores"],
              nlohmann::json::array({"google", "samsung", "amazon", "nook"}));
  }
  {
    Flight run({{"RateAppInAppStore", false}}, seed);
    run.h->answerAlert(1);
    EXPECT_EQ(run.h->fileSettings()["RateAppInAppStore"], false);
    EXPECT_TRUE(run.h->engine().log.popups.empty());
  }
  // Once rated, the same roll asks nothing.
  Flight rated({{"RateAppInAppStore", true}}, seed);
  EXPECT_FALSE(rated.h->engine().dialogs.alertOpen());
}

// The roll is the scene's first draw: a seed prompts exactly when its first whole number from 1 to 5 is a 5,
// and never once the player has rated.
TEST(RatePrompt, OpensExactlyOnAFiveWhileNotRated) {
  int fives = 0, fours = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    eng::Random draw;
    draw.seed(seed);
    int first = draw.range(1, 5);
    bool five = first == 5;
    fives += five;
    fours += first == 4;
    Flight run({{"RateAppInAppStore", false}}, seed);
    EXPECT_EQ(run.h->engine().dialogs.alertOpen(), five);
    if (five) {
      Flight rated({{"RateAppInAppStore", true}}, seed);
      EXPECT_FALSE(rated.h->engine().dialogs.alertOpen());
    }
  }
  // The table holds seeds that prompt and seeds that roll a 4, which must not.
  EXPECT_GT(fives, 0);
  EXPECT_GT(fours, 0);
}

}  // namespace
}  // namespace skarvel::test
