#include "flight/gauges.h"

#include <gtest/gtest.h>

#include "flight/weapons.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

const Rgb kGreen{0, 255, 0}, kYellow{255, 255, 0}, kRed{255, 0, 0};

// The fuel falls a hundredth a tick from 100; the colour, warning and thrust follow the exact count.
TEST(Fuel, WarnsAfter76TicksAndRunsDryAfter100) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  int last = s.fuel.hundredths;
  for (int frame = 0; frame < 1200 && s.fuel.hundredths > 0; ++frame) {
    f.h->frames(1);
    int v = s.fuel.hundredths;
    ASSERT_GE(v, last - 1) << "one tick per frame at most";
    last = v;
    ASSERT_DOUBLE_EQ(s.fuel.bar->xScale(), v / 100.0);
    int ticks = 100 - v;
    Rgb want = v >= 75 ? kGreen : (v >= 50 ? kYellow : kRed);  // 0.75 and 0.50 keep the band above
    ASSERT_EQ(fillOf(*s.fuel.bar), want) << v;
    ASSERT_EQ(s.fuel.warning->isVisible(), ticks >= 76) << v;
    ASSERT_EQ(s.jet.canThrust, ticks < 100) << v;
  }
  ASSERT_EQ(s.fuel.hundredths, 0);
  // An empty tank stays at 0, the warning stays up.
  f.h->waitMs(1000);
  EXPECT_EQ(s.fuel.hundredths, 0);
  EXPECT_TRUE(s.fuel.warning->isVisible());
}

TEST(Fuel, ExactInnerEdgesKeepTheColourTheBarHad) {
  Flight f;
  auto& s = f.s();
  // In the intro mainCheck runs and the timers do not tick, so each value stays as set.
  struct Step {
    int fuel;
    Rgb colour;
  };
  for (Step st : {Step{76, kGreen},
                  {75, kGreen},
                  {74, kYellow},
                  {75, kYellow},
                  {50, kYellow},
                  {49, kRed},
                  {50, kRed},
                  {51, kYellow},
                  {100, kGreen}}) {
    s.fuel.hundredths = st.fuel;
    f.h->frames(1);
    EXPECT_EQ(fillOf(*s.fuel.bar), st.colour) << st.fuel;
  }
}

TEST(Fuel, AGallonAfterTheTankRanDryRefillsTheBarButGivesNoThrust) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.fuel.hundredths = 1;
  f.h->waitMs(300);
  ASSERT_EQ(s.fuel.hundredths, 0);
  ASSERT_FALSE(s.jet.canThrust);
  f.h->waitMs(1500);  // on the floor, which no longer crashes it

  double restY = s.jet.sprite->y();
  f.h->touch(eng::TouchPhase::Began, 740, 420, 3);
  f.h->frames(30);
  EXPECT_NEAR(s.jet.sprite->y(), restY, 0.5);

  s.pickups["fuelGallon"].image->setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_EQ(s.fuel.hundredths, 100);
  EXPECT_EQ(s.fuel.bar->xScale(), 1);
  EXPECT_EQ(fillOf(*s.fuel.bar), kGreen);
  EXPECT_FALSE(s.fuel.warning->isVisible());
  EXPECT_FALSE(s.jet.canThrust);
  f.h->frames(30);
  EXPECT_NEAR(s.jet.sprite->y(), restY, 0.5);
}

TEST(Shield, EndsAfter91TicksTurningRedBelowAQuarter) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.shield.on();
  auto& ball = *s.shield.ball;
  int last = 100;
  while (ball.isVisible()) {
    f.h->frames(1);
    int v = s.shield.hundredths;
    ASSERT_GE(v, last - 1);
    last = v;
    if (v < 10) break;
    ASSERT_DOUBLE_EQ(s.shield.bar->xScale(), v / 100.0);
    Rgb want = v >= 75 ? kGreen : (v >= 25 ? kYellow : kRed);
    ASSERT_EQ(fillOf(*s.shield.bar), want) << v;
    ASSERT_EQ(ball.file(), v >= 25 ? "e_ball.png" : "e_ball_Red.png") << v;
  }
  EXPECT_EQ(s.shield.hundredths, 9);
  EXPECT_FALSE(ball.isVisible());
  EXPECT_EQ(ball.xScale(), 0.1);
  EXPECT_FALSE(s.shield.bar->isVisible());
  // The timer lowers only a shown bar.
  f.h->waitMs(1000);
  EXPECT_EQ(s.shield.hundredths, 9);

  // The next shield starts full, green and on the first look.
  s.shield.on();
  f.h->frames(1);
  EXPECT_EQ(s.shield.hundredths, 100);
  EXPECT_EQ(fillOf(*s.shield.bar), kGreen);
  EXPECT_EQ(ball.file(), "e_ball.png");
}

TEST(Shield, APickupWhileTheShieldIsOnSetsTheBarBackToFull) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.shield.on();
  s.shield.hundredths = 30;
  f.h->frames(1);
  s.pickups["shieldPickup"].image->setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_EQ(s.shield.hundredths, 100);
  EXPECT_TRUE(s.shield.bar->isVisible());
  EXPECT_TRUE(s.shield.ball->isVisible());
}

TEST(Gauges, PauseStopsBothAndGoCarriesOnFromTheSameFractions) {
  Flight f({{"FuelTime", "250"}, {"ShieldTime", "350"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.shield.on();
  f.h->waitMs(2000);
  int fuel = s.fuel.hundredths, shield = s.shield.hundredths;
  // Both timers keep their beat from construction; only the ticks after GO (at 1000 ms) count.
  EXPECT_EQ(fuel, 100 - 8);    // 1250 to 3000
  EXPECT_EQ(shield, 100 - 6);  // 1050 to 2800

  f.pause();
  f.h->waitMs(3000);
  EXPECT_EQ(s.fuel.hundredths, fuel);
  EXPECT_EQ(s.shield.hundredths, shield);

  f.h->tap(740, 420);
  f.h->waitMs(2500);
  EXPECT_EQ(s.fuel.hundredths, fuel - 10);
  EXPECT_EQ(s.shield.hundredths, shield - 7);
}

TEST(Gauges, TheFuelPeriodIsReadOnceAtConstruction) {
  Flight f({{"FuelTime", "550"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  f.h->settings().set("FuelTime", "150");
  int start = s.fuel.hundredths;
  while (s.fuel.hundredths == start) f.h->frames(1);
  int afterFirst = s.fuel.hundredths;
  f.h->waitMs(5500);
  EXPECT_EQ(s.fuel.hundredths, afterFirst - 10);
}

}  // namespace
}  // namespace skarvel::test
