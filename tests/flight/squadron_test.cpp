#include <gtest/gtest.h>

#include <cmath>

#include "flight/weapons.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

using flight::FlightScene;

TEST(Squadron, UfosDriftOnTheirWavesAndComeBackOnTheRight) {
  Flight f({{"objectSpeed", 10}});
  f.go();
  auto& u = f.s().squadron.ufos[1];
  double x0 = u.sprite->x(), a0 = u.angle;
  f.h->frames(3);
  EXPECT_DOUBLE_EQ(u.sprite->x(), x0 - 30);
  EXPECT_NEAR(u.angle, a0 + 0.3, 1e-9);
  EXPECT_NEAR(u.sprite->y(), u.amp * std::sin(u.angle) + 100, 1e-9);

  // Destroyed and past the left edge: back at x 800 on a new path, alive, able to crash the jet again.
  u.sprite->hide();
  f.h->frames(1);
  ASSERT_FALSE(u.sprite->body()->hasCollision(f.s().crash.handler));
  u.sprite->setX(-50.5);
  f.h->frames(1);
  EXPECT_EQ(u.sprite->x(), 800);
  EXPECT_GE(u.sprite->y(), 90);
  EXPECT_LE(u.sprite->y(), 400);
  EXPECT_EQ(u.initY, u.sprite->y());
  EXPECT_GE(u.amp, 20);
  EXPECT_LE(u.amp, 100);
  EXPECT_EQ(u.angle, std::floor(u.angle));
  EXPECT_GE(u.angle, 1);
  EXPECT_LE(u.angle, 360);
  EXPECT_TRUE(u.sprite->isVisible());
  EXPECT_TRUE(u.sprite->body()->hasCollision(f.s().crash.handler));
  // The first moving frame jumps from initY onto the wave.
  f.h->frames(1);
  EXPECT_EQ(u.sprite->x(), 790);
  EXPECT_NEAR(u.sprite->y(), u.amp * std::sin(u.angle) + u.initY, 1e-9);
}

TEST(Squadron, ARocketHeldOnAUfoForManyStepsCountsOneKill) {
  Flight f;
  f.go();
  f.quietSky();
  f.shoot();
  ASSERT_EQ(f.rockets().size(), 1u);
  eng::DisplayObject* rocket = f.rockets()[0];
  f.h->frames(8);  // clear of the jet
  auto& ufo = *f.s().squadron.ufos[0].sprite;
  f.eachFrame([&] { ufo.setPosition(rocket->x(), rocket->y()); });
  f.h->frames(6);

  EXPECT_EQ(f.s().kills.count, 1);
  EXPECT_FALSE(ufo.isVisible());
  EXPECT_EQ(f.h->textStartingWith("Best Score")->text(), "Best Score - (1 / 25) - (Level 1)");
  auto& boom = *f.s().explosion;
  EXPECT_TRUE(boom.isVisible());
  EXPECT_EQ(boom.xScale(), 1);
  // The rocket is not stopped by the UFO.
  EXPECT_EQ(f.rockets().size(), 1u);
  EXPECT_GT(rocket->x(), 250);
  EXPECT_NE(f.s().run.state(), flight::RunState::Crashed);
}

TEST(Squadron, TwoUfosOnOneRocketInOneStepCountTwo) {
  Flight f;
  f.go();
  f.quietSky();
  f.shoot();
  eng::DisplayObject* rocket = f.rockets()[0];
  f.h->frames(8);
  int before = f.s().kills.count;
  f.s().squadron.ufos[0].sprite->setPosition(rocket->x() + 4, rocket->y());
  f.s().squadron.ufos[2].sprite->setPosition(rocket->x() + 4, rocket->y() + 5);
  f.h->frames(1);
  EXPECT_EQ(f.s().kills.count, before + 2);
  EXPECT_FALSE(f.s().squadron.ufos[0].sprite->isVisible());
  EXPECT_TRUE(f.s().squadron.ufos[1].sprite->isVisible());
  EXPECT_FALSE(f.s().squadron.ufos[2].sprite->isVisible());
}

// Only mainCheck takes the crash handler off a destroyed UFO. Between the kill and the next pass the physics
// world can still report the jet touching it; afterwards the UFO drifts through the jet harmlessly.
TEST(Squadron, AUfoTheShieldDestroysCanStillCrashTheJetUntilTheNextMainCheck) {
  for (bool touchBeforeCheck : {true, false}) {
    SCOPED_TRACE(touchBeforeCheck);
    Flight f;
    f.go();
    f.quietSky();
    auto& s = f.s();
    s.shield.on();
    f.h->frames(1);
    auto& ufo = *s.squadron.ufos[0].sprite;
    ufo.setPosition(s.jet.sprite->x() + 95, s.jet.sprite->y());  // inside the ball's reach, clear of the jet
    f.h->frames(1);
    EXPECT_EQ(s.kills.count, 1);
    EXPECT_FALSE(ufo.isVisible());
    EXPECT_NE(s.run.state(), flight::RunState::Crashed);
    EXPECT_TRUE(ufo.body()->hasCollision(s.crash.handler));

    if (touchBeforeCheck) {
      ufo.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
      f.ctx().physics().step(1.0 / 60);
      EXPECT_EQ(s.run.state(), flight::RunState::Crashed);
    } else {
      f.eachFrame([&] { ufo.setPosition(s.jet.sprite->x(), s.jet.sprite->y()); });
      f.h->frames(5);
      EXPECT_FALSE(ufo.body()->hasCollision(s.crash.handler));
      EXPECT_NE(s.run.state(), flight::RunState::Crashed);
    }
    EXPECT_EQ(s.kills.count, 1);
  }
}

TEST(Squadron, AHiddenShieldBallDestroysNothing) {
  Flight f;
  f.go();
  f.quietSky();
  ASSERT_FALSE(f.s().shield.ball->isVisible());
  ASSERT_TRUE(f.s().shield.ball->body());
  auto& ufo = *f.s().squadron.ufos[0].sprite;
  f.eachFrame([&] { ufo.setPosition(f.s().jet.sprite->x() + 95, f.s().jet.sprite->y()); });
  f.h->frames(10);
  EXPECT_EQ(f.s().kills.count, 0);
  EXPECT_TRUE(ufo.isVisible());
}

TEST(Squadron, ALiveUfoTouchingTheJetCrashesIt) {
  Flight f;
  f.go();
  f.quietSky();
  auto& ufo = *f.s().squadron.ufos[1].sprite;
  ufo.setPosition(f.s().jet.sprite->x() + 20, f.s().jet.sprite->y());
  f.h->frames(1);
  EXPECT_EQ(f.s().run.state(), flight::RunState::Crashed);
  EXPECT_EQ(f.s().kills.count, 0);
}

}  // namespace
}  // namespace skarvel::test
