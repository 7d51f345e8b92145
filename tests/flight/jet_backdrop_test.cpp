#include <gtest/gtest.h>

#include "flight_support.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// Records the jet where the frame handlers see it: after the tweens, before the physics step.
struct Probe {
  std::vector<eng::Vec2> at;
  eng::FrameHandler h;
  Probe(FlightRun& run) {
    auto* jet = run.s().jet.get();
    h = eng::makeFrameHandler("probe", [this, jet] { at.push_back({jet->x(), jet->y()}); });
    run.frames().add(h);
  }
};

TEST(JetGlide, KeepsPlacingTheJetForOneSecondEvenAfterGo) {
  // GO never, at the very start (the jet still at the bottom edge), and a little later.
  for (int goAt : {-1, 0, 10}) {
    SCOPED_TRACE(goAt);
    bool pressGo = goAt >= 0;
    FlightRun run;
    auto& s = run.s();
    EXPECT_EQ(s.jet->x(), 100);
    EXPECT_EQ(s.jet->y(), 480);
    EXPECT_EQ(s.jet->frame(), 1);
    EXPECT_FALSE(s.jet->isPlaying());
    Probe probe(run);
    int before = pressGo ? goAt : 10;
    run.h->frames(before);
    if (pressGo) run.goTap();
    run.h->frames(60 - before);  // the clock now reads 1000 ms
    ASSERT_EQ(probe.at.size(), 60u);
    EXPECT_NEAR(probe.at[29].x, 125, 1e-9);
    EXPECT_NEAR(probe.at[29].y, 365, 1e-9);
    EXPECT_NEAR(probe.at[59].x, 150, 1e-9);
    EXPECT_NEAR(probe.at[59].y, 250, 1e-9);
    EXPECT_EQ(s.jet->body()->isDynamic(), pressGo);
    EXPECT_FALSE(s.jetCollided);
  }
}

TEST(JetBody, StaticCircleOfTheHeavinessRadiusTaggedJet) {
  FlightRun run({{"JetHeaviness", "18"}, {"JetScale", "1.5"}});
  auto& s = run.s();
  EXPECT_EQ(s.jet->myName, "jet");
  EXPECT_EQ(s.jetHeaviness, 18);
  EXPECT_EQ(s.jet->xScale(), 1.5);
  EXPECT_EQ(s.jet->yScale(), 1.5);
  ASSERT_NE(s.jet->body(), nullptr);
  EXPECT_FALSE(s.jet->body()->isDynamic());
  EXPECT_EQ(s.jet->file(), "jet1.png");
}

TEST(FlyButton, ReleaseOffTheButtonLeavesThrustOn) {
  FlightRun run;
  run.h->frames(70);
  auto& s = run.s();
  run.goTap();
  EXPECT_FALSE(run.frames().contains(s.thrustStep));
  run.h->touch(TouchPhase::Began, 740, 420, 2);
  run.h->touch(TouchPhase::Moved, 400, 200, 2);
  run.h->touch(TouchPhase::Ended, 400, 200, 2);
  EXPECT_TRUE(run.frames().contains(s.thrustStep));
  EXPECT_EQ(s.arrow->rotation(), 180);
  double y0 = s.jet->y();
  run.h->frames(20);
  EXPECT_LT(s.jet->y(), y0);
  // A later touch that ends on the button turns it off.
  run.h->tap(740, 420, 3);
  EXPECT_FALSE(run.frames().contains(s.thrustStep));
  EXPECT_EQ(s.arrow->rotation(), 0);
}

TEST(FlyButton, ThrustDoesNothingWithoutCanThrust) {
  FlightRun run;
  run.h->frames(70);
  auto& s = run.s();
  run.goDown();
  s.canThrust = false;
  double y0 = s.jet->y();
  run.h->frames(20);
  EXPECT_GT(s.jet->y(), y0);
  EXPECT_TRUE(run.frames().contains(s.thrustStep));
}

TEST(BoundStrip, ShowsOnlyOutsideFiftyToFourHundred) {
  struct Case {
    double y;
    bool shown;
    double stripY, rotation;
  } cases[] = {
      {50, false, 0, 0}, {400, false, 0, 0}, {250, false, 0, 0}, {400.5, true, 445, 180}, {49.5, true, 35, 0},
  };
  FlightRun run;
  run.h->frames(70);
  auto& s = run.s();
  EXPECT_FALSE(s.boundStrip->shown());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    s.jet->setY(c.y);
    run.h->frames(1);
    EXPECT_EQ(s.boundStrip->shown(), c.shown);
    EXPECT_EQ(s.boundStrip->rotation(), c.rotation);
    if (c.shown) {
      EXPECT_EQ(s.boundStrip->y(), c.stripY);
      EXPECT_EQ(s.boundStrip->xScale(), 800);
      // Stretched about its centre, it spans the screen.
      double half = s.boundStrip->width() * 800 / 2;
      EXPECT_LE(s.boundStrip->x() - half, 0);
      EXPECT_GE(s.boundStrip->x() + half, 800);
    }
  }
}

TEST(BoundStrip, ShowsAtTheBottomDuringTheFirstPartOfTheGlide) {
  FlightRun run;
  run.h->frames(3);
  EXPECT_TRUE(run.s().boundStrip->shown());
  EXPECT_EQ(run.s().boundStrip->rotation(), 180);
}

TEST(RotationClamp, ResetsOutsideMinusThreeToZero) {
  struct Case {
    double rotation;
    bool clamped;
  } cases[] = {{-3, false}, {0, false}, {-1.5, false}, {-3.01, true}, {0.01, true}, {45, true}};
  FlightRun run;
  run.h->frames(70);
  auto& s = run.s();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    s.jet->setPosition(170, 250);
    s.jet->setRotation(c.rotation);
    run.h->frames(1);
    EXPECT_EQ(s.jet->rotation(), c.clamped ? 0 : c.rotation);
    EXPECT_EQ(s.jet->x(), c.clamped ? 150 : 170);
  }
}

TEST(EgtNeedle, ReadsMinusTheJetHeightOverTen) {
  FlightRun run;
  auto& s = run.s();
  run.h->frames(1);
  EXPECT_NEAR(s.egtNeedle->rotation(), -s.jet->y() / 10, 1e-9);
  run.h->frames(70);
  EXPECT_NEAR(s.egtNeedle->rotation(), -25, 1e-9);
  s.jet->setY(480);
  run.h->frames(1);
  EXPECT_NEAR(s.egtNeedle->rotation(), -48, 1e-9);
}

TEST(LevelLayer, TilesScrollAndWrapPastMinusEightHundred) {
  FlightRun run({{"sceneSpeed", 15}});
  run.h->frames(70);
  auto& s = run.s();
  EXPECT_EQ(s.tile1->width(), 828);
  EXPECT_EQ(s.tile1->height(), 480);
  EXPECT_EQ(s.tile1->x(), 0);
  EXPECT_EQ(s.tile2->x(), 800);
  run.h->frames(5);
  EXPECT_EQ(s.tile1->x(), 0);  // still before GO
  run.goTap();
  run.h->frames(1);
  EXPECT_EQ(s.tile1->x(), -15);
  EXPECT_EQ(s.tile2->x(), 785);
  s.tile1->setX(-800);
  run.h->frames(1);
  EXPECT_EQ(s.tile1->x(), -815);  // exactly -800 moves once more
  run.h->frames(1);
  EXPECT_EQ(s.tile1->x(), 800);  // and wraps without moving
  run.h->frames(1);
  EXPECT_EQ(s.tile1->x(), 785);
}

TEST(Backdrop, ColourFillAndStrips) {
  FlightRun run({{"ColorR", 10}, {"ColorG", 20}, {"ColorB", 30}});
  auto& s = run.s();
  EXPECT_EQ(s.colourFill->fill.r, 10);
  EXPECT_EQ(s.colourFill->fill.g, 20);
  EXPECT_EQ(s.colourFill->fill.b, 30);
  EXPECT_EQ(s.colourFill->width(), 800);
  EXPECT_EQ(s.colourFill->height(), 480);
  for (auto* strip : {s.ceiling.get(), s.floor.get()}) {
    ASSERT_NE(strip->body(), nullptr);
    EXPECT_FALSE(strip->body()->isDynamic());
    EXPECT_EQ(strip->file(), "invisiblePng.png");
  }
  EXPECT_EQ(s.ceiling->screenCentre().y, -10);
  EXPECT_EQ(s.floor->screenCentre().y, 530);
  // Both reach across the jet's column.
  EXPECT_LE(s.floor->x(), 150);
  EXPECT_GE(s.floor->x() + s.floor->width(), 150);
  EXPECT_TRUE(s.floor->body()->hasCollision(s.crashHandler));
  EXPECT_FALSE(s.ceiling->body()->hasCollision(s.crashHandler));
}

}  // namespace
}  // namespace skarvel::test
