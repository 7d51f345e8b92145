/*
 * Follows a flight through its intro, GO, pause, being sent to the background and leaving by the
 * menu. The list of frame handlers is the main evidence: the intro runs mainCheck alone, GO adds
 * the others, a pause empties the list and the next GO fills it again in scene order. Alongside it
 * the tests compare the jet's body, the visible controls and the music log, which have to change
 * together with the run state.
 */
#include <gtest/gtest.h>

#include "flight/kills_levels.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// Intro text and best line use the same bracket, taken from the stored best. A stored 25 therefore
// opens on the next goal, 50 and level 2. Past 1000 the best keeps its real value, as in 1500 /
// 1000, while target and level stay at the last bracket.
TEST(FlightIntro, TextAndBestLineFollowTheStoredBest) {
  struct Case {
    int best;
    const char* intro;
    const char* line;
  } cases[] = {
      {0, "Destroy ( 25 ) UFOs to complete level ( 1 )", "Best Score - (0 / 25) - (Level 1)"},
      {24, "Destroy ( 25 ) UFOs to complete level ( 1 )", "Best Score - (24 / 25) - (Level 1)"},
      {25, "Destroy ( 50 ) UFOs to complete level ( 2 )", "Best Score - (25 / 50) - (Level 2)"},
      {999, "Destroy ( 1000 ) UFOs to complete level ( 40 )", "Best Score - (999 / 1000) - (Level 40)"},
      // Every level done: the last bracket stands, never a target of 0.
      {1000, "Destroy ( 1000 ) UFOs to complete level ( 40 )", "Best Score - (1000 / 1000) - (Level 40)"},
      {1500, "Destroy ( 1000 ) UFOs to complete level ( 40 )", "Best Score - (1500 / 1000) - (Level 40)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.best);
    Flight run({{"HighScoreWorldOne", c.best}});
    run.h->frames(1);
    eng::Text* intro = run.h->text(c.intro);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->shown());
    EXPECT_EQ(intro->fontSize(), 35);
    eng::Text* line = run.h->text(c.line);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->embossed());
    EXPECT_NEAR(line->screenCentre().y, 20, 1e-9);
    EXPECT_NEAR(line->screenCentre().x - line->width() / 2, 5, 1e-9);
  }
}

TEST(FlightIntro, StartsWithMainCheckOnlyAndTheTopBanner) {
  Flight run;
  run.h->frames(2);
  auto& s = run.s();
  EXPECT_EQ(run.handlerNames(), std::vector<std::string>{"mainCheck"});
  // The run already counts as paused before the first GO, yet the paused overlay stays hidden; it
  // belongs to a pause made during a flight.
  EXPECT_TRUE(s.run.paused());
  EXPECT_TRUE(s.jet.canThrust);
  EXPECT_EQ(s.kills.count, 0);
  EXPECT_EQ(s.weapons.currentRocketImage, "rocket_one.png");
  EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
  EXPECT_TRUE(s.controls.goButton->shown());
  EXPECT_TRUE(s.controls.menuButton->shown());
  EXPECT_FALSE(s.controls.pauseButton->shown());
  EXPECT_FALSE(s.controls.pausedOverlay->shown());
  EXPECT_FALSE(s.explosion->shown());
  EXPECT_TRUE(run.h->engine().input.multitouch());
  // Counted after two frames, so a banner requested again on every frame would fail here.
  EXPECT_EQ(std::count(run.h->console.begin(), run.h->console.end(), "TOP ADS IS SHOWING"), 1);
}

TEST(FlightIntro, StackingOrderBottomFirst) {
  Flight run;
  auto& s = run.s();
  const auto& kids = s.group->children();
  // An object that is not in the group gets the index kids.size(), beyond every real child, so its
  // comparison with the next object fails instead of passing unnoticed.
  auto at = [&](const eng::ObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
  std::vector<eng::ObjectPtr> order = {s.backdrop.ceiling,
                                       s.backdrop.floor,
                                       s.backdrop.colourFill,
                                       s.backdrop.tile1,
                                       s.backdrop.tile2,
                                       s.jet.boundStrip,
                                       s.jet.sprite,
                                       s.jet.egtDial,
                                       s.jet.egtNeedle,
                                       s.kills.bestScoreLine,
                                       s.controls.introPicture,
                                       s.controls.introText,
                                       s.jet.arrow,
                                       s.controls.pausedOverlay,
                                       s.jet.flyButton,
                                       s.controls.pauseButton,
                                       s.controls.goButton,
                                       s.controls.menuButton};
  // Only the relative order is fixed; other children may lie between two neighbours of this list.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << i;
  // The menu button must be the very last child. This also catches it being absent, which the loop
  // above would let through because nothing follows it.
  EXPECT_EQ(at(s.controls.menuButton), long(kids.size()) - 1);
  // The explosion lies above the whole scene group.
  EXPECT_EQ(s.root->children().back(), s.explosion);
}

TEST(FlightGo, ActsAtTouchDownAndStartsTheFlight) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  // Only the press is sent, with no release, so everything checked below has happened at touch
  // down.
  run.goDown();
  EXPECT_FALSE(s.controls.goButton->shown());
  EXPECT_FALSE(s.controls.menuButton->shown());
  EXPECT_FALSE(s.controls.introPicture->shown());
  EXPECT_FALSE(s.controls.introText->shown());
  EXPECT_TRUE(s.jet.flyButton->shown());
  EXPECT_TRUE(s.controls.pauseButton->shown());
  EXPECT_FALSE(s.run.paused());
  EXPECT_TRUE(s.jet.sprite->isPlaying());
  EXPECT_EQ(s.controls.goButton->xScale(), 1);  // no press feedback
  // mainCheck was already there, so it keeps its place; the press also reached the fly button.
  std::vector<std::string> expect = {"mainCheck"};
  // The remaining handlers are expected in the order of kSceneHandlers, behind the mainCheck that
  // was already running. The thrust step comes last, since the same press goes on to the fly
  // button after GO has added the scene's handlers.
  for (auto& n : kSceneHandlers)
    if (n != "mainCheck") expect.push_back(n);
  expect.push_back("thrust");
  run.h->frames(1);
  EXPECT_EQ(run.handlerNames(), expect);
  auto music = run.h->engine().log.music;
  // Stops the test if there are fewer than two entries, because size() - 2 is unsigned and would
  // wrap round to a huge index.
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music[music.size() - 2]["action"], "play");
  EXPECT_EQ(music.back()["action"], "resume");
}

TEST(FlightGo, AFingerSlidingOntoGoOrPauseActsToo) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  // The finger, with id 3, comes down beside the button, so GO gets no Began event from it and has
  // to act on Moved.
  run.h->touch(TouchPhase::Began, 600, 420, 3);
  EXPECT_TRUE(s.run.paused());
  run.h->touch(TouchPhase::Moved, 740, 420, 3);  // the first event that reaches GO
  EXPECT_FALSE(s.run.paused());
  // GO has just made the pause button visible, so the same finger can now trigger it without
  // lifting.
  run.h->touch(TouchPhase::Moved, 740, 30, 3);
  EXPECT_TRUE(s.run.paused());  // ... and then pause
  EXPECT_TRUE(s.controls.goButton->shown());
}

TEST(FlightGo, PressOnGoLiftsTheJetUntilThatFingerLifts) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  run.goDown();
  // The arrow turned by 180 degrees and the fly button at 1.1 show that the press on GO also
  // counts as a press on the fly button, which appeared under the finger.
  EXPECT_EQ(s.jet.arrow->rotation(), 180);
  EXPECT_DOUBLE_EQ(s.jet.flyButton->xScale(), 1.1);
  double y0 = s.jet.sprite->y();
  run.h->frames(30);
  // Screen y grows downwards, so a climbing jet has a smaller y.
  EXPECT_LT(s.jet.sprite->y(), y0 - 5);
  // Lifting the finger has to undo all three effects of the press: the thrust step, the turned
  // arrow and the enlarged button. A thrust step left behind would keep lifting the jet.
  run.h->touch(TouchPhase::Ended, 740, 420);
  EXPECT_FALSE(run.frames().contains(s.jet.thrustStep));
  EXPECT_EQ(s.jet.arrow->rotation(), 0);
  EXPECT_EQ(s.jet.flyButton->xScale(), 1);
  // Let go, it sinks.
  run.h->frames(60);
  double vx = 0, vy = 0;
  s.jet.sprite->body()->linearVelocity(vx, vy);
  EXPECT_GT(vy, 0);
}

TEST(FlightPause, FreezesAndGoRestoresTheThirteenInOrder) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  run.goTap();
  run.h->frames(5);
  run.pause();
  EXPECT_TRUE(run.handlerNames().empty());
  EXPECT_TRUE(s.run.paused());
  EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
  EXPECT_TRUE(s.controls.pausedOverlay->shown());
  EXPECT_TRUE(s.controls.goButton->shown());
  EXPECT_TRUE(s.controls.menuButton->shown());
  EXPECT_FALSE(s.jet.flyButton->shown());
  EXPECT_FALSE(s.controls.pauseButton->shown());
  EXPECT_EQ(run.h->engine().log.music.back()["action"], "pause");
  // With no handlers running and the jet's body no longer dynamic, neither the jet nor the
  // backdrop may move during the next 30 frames.
  double jy = s.jet.sprite->y(), tx = s.backdrop.tile1->x();
  run.h->frames(30);
  EXPECT_EQ(s.jet.sprite->y(), jy);
  EXPECT_EQ(s.backdrop.tile1->x(), tx);

  run.goTap();
  // The pause removed mainCheck too, so all handlers are added afresh and the list equals
  // kSceneHandlers exactly. A full tap also releases the finger, so no thrust step is left at the
  // end.
  EXPECT_EQ(run.handlerNames(), kSceneHandlers);
  // Each handler once per frame: the tiles move exactly one step.
  run.h->frames(1);
  EXPECT_EQ(s.backdrop.tile1->x(), tx - 10);
  // The second tile keeps its distance of one tile width, 800, from the first, so both shift by 10
  // and no gap opens between them.
  EXPECT_EQ(s.backdrop.tile2->x(), tx + 800 - 10);
  EXPECT_FALSE(s.run.paused());
  EXPECT_FALSE(s.controls.pausedOverlay->shown());
}

// A hidden page or an upright phone: a flight pauses as its pause button would and waits for GO; before GO
// and after a pause nothing changes.
TEST(FlightBackground, PausesAFlightLikeThePauseButtonAndNothingElse) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  auto& e = run.h->engine();
  e.background(true);  // the intro
  e.background(false);
  EXPECT_TRUE(s.controls.goButton->shown());
  EXPECT_FALSE(s.controls.pausedOverlay->shown());
  // A pause would have logged a "pause" action, so an empty log shows that going to the background
  // left the intro alone.
  EXPECT_TRUE(e.log.music.empty());

  run.goTap();
  run.h->frames(5);
  e.background(true);
  EXPECT_TRUE(run.handlerNames().empty());
  EXPECT_EQ(s.run.state(), flight::RunState::Paused);
  EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
  EXPECT_TRUE(s.controls.pausedOverlay->shown());
  EXPECT_TRUE(s.controls.goButton->shown());
  EXPECT_EQ(e.log.music.back()["action"], "pause");
  // The log size is remembered because a repeated pause, or a resume when the page comes back,
  // would add an entry to it.
  size_t said = e.log.music.size();
  e.background(true);  // said twice: still one pause
  e.background(false);
  run.h->frames(30);
  EXPECT_TRUE(s.controls.pausedOverlay->shown());
  EXPECT_EQ(e.log.music.size(), said);
  run.goTap();
  EXPECT_EQ(run.handlerNames(), kSceneHandlers);
  EXPECT_EQ(e.log.music.back()["action"], "resume");
}

// The menu button acts at touch down: only Began is sent, and the scene has changed by then. The
// first round leaves from the intro, the second from a paused flight.
TEST(FlightMenu, LeadsToSpeedFromIntroAndFromPause) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    Flight run;
    run.h->frames(70);
    if (paused) {
      run.goTap();
      run.h->frames(3);
      run.pause();
    }
    run.h->touch(TouchPhase::Began, 60, 420);
    EXPECT_EQ(run.h->scene(), "speed");
  }
}

// The counterpart to the test above: in flight the button is hidden, so a tap on its place must
// not leave the scene.
TEST(FlightMenu, HiddenWhileFlying) {
  Flight run;
  run.h->frames(70);
  run.goTap();
  run.menuTap();
  EXPECT_EQ(run.h->scene(), "world_1");
}

}  // namespace
}  // namespace skarvel::test
