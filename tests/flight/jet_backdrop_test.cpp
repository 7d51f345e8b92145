/*
 * Checks the jet's intro glide, body, thrust and instruments, and the scrolling tiles and edge
 * strips behind it. Most tests set a value by hand, run one frame and read what the frame handlers
 * made of it. Many first run 70 frames, about 1167 ms, because the glide places the jet for the
 * first 1000 ms and would overwrite a position set earlier. Without GO the body is static, so a
 * jet placed by hand stays there while the handlers run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "flight_support.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// Records the jet where the frame handlers see it: after the tweens, before the physics step.
struct Probe {
  std::vector<eng::Vec2> at;
  eng::FrameHandler h;
  // The handler keeps this and the raw jet pointer, so a Probe must not be copied or moved, and no
  // frame may run once it is gone.
  Probe(Flight& run) {
    auto* jet = run.s().jet.sprite.get();
    h = eng::makeFrameHandler("probe", [this, jet] { at.push_back({jet->x(), jet->y()}); });
    run.frames().add(h);
  }
};

TEST(JetGlide, KeepsPlacingTheJetForOneSecondEvenAfterGo) {
  // GO never, at the very start (the jet still at the bottom edge), and a little later.
  for (int goAt : {-1, 0, 10}) {
    SCOPED_TRACE(goAt);
    bool pressGo = goAt >= 0;
    Flight run;
    auto& s = run.s();
    EXPECT_EQ(s.jet.sprite->x(), 100);
    EXPECT_EQ(s.jet.sprite->y(), 480);
    EXPECT_EQ(s.jet.sprite->frame(), 1);
    EXPECT_FALSE(s.jet.sprite->isPlaying());
    Probe probe(run);
    // Without GO the split point does not matter, so 10 is used. Either way the two runs add up to
    // 60 frames.
    int before = pressGo ? goAt : 10;
    run.h->frames(before);
    if (pressGo) run.goTap();
    run.h->frames(60 - before);  // the clock now reads 1000 ms
    ASSERT_EQ(probe.at.size(), 60u);
    // Index 29 is the 30th frame, at 500 ms. Halfway from (100, 480) to (150, 250) in a straight
    // line is (125, 365).
    EXPECT_NEAR(probe.at[29].x, 125, 1e-9);
    EXPECT_NEAR(probe.at[29].y, 365, 1e-9);
    EXPECT_NEAR(probe.at[59].x, 150, 1e-9);
    EXPECT_NEAR(probe.at[59].y, 250, 1e-9);
    // After GO the body is dynamic, yet the positions above are the same: the glide outranks
    // gravity until it ends.
    EXPECT_EQ(s.jet.sprite->body()->isDynamic(), pressGo);
    EXPECT_NE(s.run.state(), flight::RunState::Crashed);
  }
}

TEST(JetBody, StaticCircleOfTheHeavinessRadiusTaggedJet) {
  Flight run({{"JetHeaviness", "18"}, {"JetScale", "1.5"}});
  auto& s = run.s();
  EXPECT_EQ(s.jet.sprite->myName, "jet");
  // The settings hold these numbers as strings, so this also checks that "18" is read as 18.
  EXPECT_EQ(s.jet.heaviness, 18);
  EXPECT_EQ(s.jet.sprite->xScale(), 1.5);
  EXPECT_EQ(s.jet.sprite->yScale(), 1.5);
  ASSERT_NE(s.jet.sprite->body(), nullptr);
  EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
  EXPECT_EQ(s.jet.sprite->file(), "jet1.png");
}

TEST(FlyButton, ReleaseOffTheButtonLeavesThrustOn) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  run.goTap();
  // GO and the fly button share the spot (740, 420), so a full tap on GO must not leave the thrust
  // running.
  EXPECT_FALSE(run.frames().contains(s.jet.thrustStep));
  run.h->touch(TouchPhase::Began, 740, 420, 2);
  run.h->touch(TouchPhase::Moved, 400, 200, 2);
  run.h->touch(TouchPhase::Ended, 400, 200, 2);
  EXPECT_TRUE(run.frames().contains(s.jet.thrustStep));
  EXPECT_EQ(s.jet.arrow->rotation(), 180);
  double y0 = s.jet.sprite->y();
  run.h->frames(20);
  // y grows downwards, so a smaller y means the jet climbed.
  EXPECT_LT(s.jet.sprite->y(), y0);
  // A later touch that ends on the button turns it off.
  run.h->tap(740, 420, 3);
  EXPECT_FALSE(run.frames().contains(s.jet.thrustStep));
  EXPECT_EQ(s.jet.arrow->rotation(), 0);
}

TEST(FlyButton, ThrustDoesNothingWithoutCanThrust) {
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  // Only the press: touching GO already starts the thrust step, and without a release it stays in
  // the set.
  run.goDown();
  s.jet.canThrust = false;
  double y0 = s.jet.sprite->y();
  run.h->frames(20);
  EXPECT_GT(s.jet.sprite->y(), y0);
  // canThrust cancels the effect and not the step, which stays in the set until a release on the
  // button.
  EXPECT_TRUE(run.frames().contains(s.jet.thrustStep));
}

TEST(BoundStrip, ShowsOnlyOutsideFiftyToFourHundred) {
  struct Case {
    double y;
    bool shown;
    double stripY, rotation;
  } cases[] = {
      {50, false, 0, 0}, {400, false, 0, 0}, {250, false, 0, 0}, {400.5, true, 445, 180}, {49.5, true, 35, 0},
  };
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  EXPECT_FALSE(s.jet.boundStrip->shown());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    // The limits 50 and 400 themselves count as inside, while half a pixel beyond either one shows
    // the strip. The last case also has to turn the strip back from 180 to 0.
    s.jet.sprite->setY(c.y);
    run.h->frames(1);
    EXPECT_EQ(s.jet.boundStrip->shown(), c.shown);
    EXPECT_EQ(s.jet.boundStrip->rotation(), c.rotation);
    if (c.shown) {
      EXPECT_EQ(s.jet.boundStrip->y(), c.stripY);
      EXPECT_EQ(s.jet.boundStrip->xScale(), 800);
      // Stretched about its centre, it spans the screen.
      double half = s.jet.boundStrip->width() * 800 / 2;
      EXPECT_LE(s.jet.boundStrip->x() - half, 0);
      EXPECT_GE(s.jet.boundStrip->x() + half, 800);
    }
  }
}

TEST(BoundStrip, ShowsAtTheBottomDuringTheFirstPartOfTheGlide) {
  Flight run;
  // Three frames are 50 ms, which puts the jet near y 468. It rises past 400 only after about 348
  // ms.
  run.h->frames(3);
  EXPECT_TRUE(run.s().jet.boundStrip->shown());
  EXPECT_EQ(run.s().jet.boundStrip->rotation(), 180);
}

TEST(RotationClamp, ResetsOutsideMinusThreeToZero) {
  struct Case {
    double rotation;
    bool clamped;
  } cases[] = {{-3, false}, {0, false}, {-1.5, false}, {-3.01, true}, {0.01, true}, {45, true}};
  Flight run;
  run.h->frames(70);
  auto& s = run.s();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    // x starts at 170, away from the 150 that the clamp restores, so the reset of x shows as well
    // as that of the rotation.
    s.jet.sprite->setPosition(170, 250);
    s.jet.sprite->setRotation(c.rotation);
    run.h->frames(1);
    EXPECT_EQ(s.jet.sprite->rotation(), c.clamped ? 0 : c.rotation);
    EXPECT_EQ(s.jet.sprite->x(), c.clamped ? 150 : 170);
  }
}

TEST(EgtNeedle, ReadsMinusTheJetHeightOverTen) {
  Flight run;
  auto& s = run.s();
  run.h->frames(1);
  EXPECT_NEAR(s.jet.egtNeedle->rotation(), -s.jet.sprite->y() / 10, 1e-9);
  run.h->frames(70);
  EXPECT_NEAR(s.jet.egtNeedle->rotation(), -25, 1e-9);
  s.jet.sprite->setY(480);
  run.h->frames(1);
  EXPECT_NEAR(s.jet.egtNeedle->rotation(), -48, 1e-9);
}

TEST(LevelLayer, TilesScrollAndWrapPastMinusEightHundred) {
  Flight run({{"sceneSpeed", 15}});
  run.h->frames(70);
  auto& s = run.s();
  EXPECT_EQ(s.backdrop.tile1->width(), 828);
  EXPECT_EQ(s.backdrop.tile1->height(), 480);
  EXPECT_EQ(s.backdrop.tile1->x(), 0);
  // The tiles are 828 wide but stand 800 apart, which leaves an overlap of 28 at the seam.
  EXPECT_EQ(s.backdrop.tile2->x(), 800);
  run.h->frames(5);
  EXPECT_EQ(s.backdrop.tile1->x(), 0);  // still before GO
  run.goTap();
  run.h->frames(1);
  EXPECT_EQ(s.backdrop.tile1->x(), -15);
  EXPECT_EQ(s.backdrop.tile2->x(), 785);
  s.backdrop.tile1->setX(-800);
  s.backdrop.tile2->setX(0);
  run.h->frames(1);
  EXPECT_EQ(s.backdrop.tile1->x(), -815);  // exactly -800 moves once more
  EXPECT_EQ(s.backdrop.tile2->x(), -15);
  run.h->frames(1);
  // and comes back behind tile 2, less the overlap, as tile 2 stands after its own step
  EXPECT_EQ(s.backdrop.tile2->x(), -30);
  // Tile 1 steps before tile 2, so it has to allow for the move tile 2 is about to make: -15 - 15
  // + 800 = 770. Without that the seam would be 15 off.
  EXPECT_EQ(s.backdrop.tile1->x(), 770);
  run.h->frames(1);
  EXPECT_EQ(s.backdrop.tile1->x(), 755);
}

// The pair never parts: at every step, through many wraps of each tile, the two cover the screen with the
// same overlap at the seam.
TEST(LevelLayer, TheTilesStaySeamlessAtEverySpeed) {
  // 5, 10, 20 and 25 divide 800 and 15 and 33 do not, so the tiles wrap at different distances
  // past -800.
  for (int speed : {5, 10, 15, 20, 25, 33}) {
    SCOPED_TRACE(speed);
    Flight run({{"sceneSpeed", speed}});
    run.go();
    // A crash empties the frame set and would stop the tiles, and the slowest speed needs 1920
    // frames.
    run.quietSky();
    auto& b = run.s().backdrop;
    int wraps = 0;
    double last1 = b.tile1->x();
    // A tile travels 1600 between wraps, so this is about six rounds at any of the speeds.
    // Whole-number division can cut the last one short, hence at least five below.
    for (int frame = 0; frame < 6 * 1600 / speed; ++frame) {
      run.h->frames(1);
      double x1 = b.tile1->x(), x2 = b.tile2->x();
      // Tiles only move left, so a larger x means tile 1 has just wrapped.
      if (x1 > last1) ++wraps;
      last1 = x1;
      double left = std::min(x1, x2), right = std::max(x1, x2);
      ASSERT_EQ(right - left, 800) << frame;
      ASSERT_LE(left, 0) << frame;
      ASSERT_GE(right + 828, 800) << frame;
    }
    EXPECT_GE(wraps, 5);
  }
}

TEST(Backdrop, ColourFillAndStrips) {
  Flight run({{"ColorR", 10}, {"ColorG", 20}, {"ColorB", 30}});
  auto& s = run.s();
  EXPECT_EQ(s.backdrop.colourFill->fill.r, 10);
  EXPECT_EQ(s.backdrop.colourFill->fill.g, 20);
  EXPECT_EQ(s.backdrop.colourFill->fill.b, 30);
  EXPECT_EQ(s.backdrop.colourFill->width(), 800);
  EXPECT_EQ(s.backdrop.colourFill->height(), 480);
  for (auto* strip : {s.backdrop.ceiling.get(), s.backdrop.floor.get()}) {
    ASSERT_NE(strip->body(), nullptr);
    EXPECT_FALSE(strip->body()->isDynamic());
    EXPECT_EQ(strip->file(), "invisiblePng.png");
  }
  // Both strips are centred outside the 480 high screen, at -10 and 530.
  EXPECT_EQ(s.backdrop.ceiling->screenCentre().y, -10);
  EXPECT_EQ(s.backdrop.floor->screenCentre().y, 530);
  // Both reach across the jet's column.
  EXPECT_LE(s.backdrop.floor->x(), 150);
  EXPECT_GE(s.backdrop.floor->x() + s.backdrop.floor->width(), 150);
  EXPECT_TRUE(s.backdrop.floor->body()->hasCollision(s.crash.handler));
  // Only the floor carries the crash handler, so touching the ceiling does not end the flight
  // through it.
  EXPECT_FALSE(s.backdrop.ceiling->body()->hasCollision(s.crash.handler));
}

}  // namespace
}  // namespace skarvel::test
