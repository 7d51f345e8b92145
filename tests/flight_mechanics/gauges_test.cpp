#include "flight/gauges.h"

#include <gtest/gtest.h>

#include "flight/weapons.h"
#include "mechanics_support.h"

namespace skarvel::test {
namespace {

const Rgb kGreen{0, 255, 0}, kYellow{255, 255, 0}, kRed{255, 0, 0};

// The fuel falls a hundredth a tick from 100; the colour, warning and thrust follow the exact count.
TEST(Fuel, WarnsAfter76TicksAndRunsDryAfter100) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  int last = s.fuelHundredths;
  for (int frame = 0; frame < 1200 && s.fuelHundredths > 0; ++frame) {
    f.h->frames(1);
    int v = s.fuelHundredths;
    ASSERT_GE(v, last - 1) << "one tick per frame at most";
    last = v;
    ASSERT_DOUBLE_EQ(s.fuelBar->xScale(), v / 100.0);
    int ticks = 100 - v;
    Rgb want = v >= 75 ? kGreen : (v >= 50 ? kYellow : kRed);  // 0.75 and 0.50 keep the band above
    ASSERT_EQ(fillOf(*s.fuelBar), want) << v;
    ASSERT_EQ(s.noFuelWarning->isVisible(), ticks >= 76) << v;
    ASSERT_EQ(s.canThrust, ticks < 100) << v;
  }
  ASSERT_EQ(s.fuelHundredths, 0);
  // An empty tank stays at 0, the warning stays up.
  f.h->waitMs(1000);
  EXPECT_EQ(s.fuelHundredths, 0);
  EXPECT_TRUE(s.noFuelWarning->isVisible());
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
    s.fuelHundredths = st.fuel;
    f.h->frames(1);
    EXPECT_EQ(fillOf(*s.fuelBar), st.colour) << st.fuel;
  }
}

TEST(Fuel, AGallonAfterTheTankRanDryRefillsTheBarButGivesNoThrust) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.fuelHundredths = 1;
  f.h->waitMs(300);
  ASSERT_EQ(s.fuelHundredths, 0);
  ASSERT_FALSE(s.canThrust);
  f.h->waitMs(1500);  // on the floor, which no longer crashes it

  double restY = s.jet->y();
  f.h->touch(eng::TouchPhase::Began, 740, 420, 3);
  f.h->frames(30);
  EXPECT_NEAR(s.jet->y(), restY, 0.5);

  s.fuelGallon->setPosition(s.jet->x(), s.jet->y());
  f.h->frames(1);
  EXPECT_EQ(s.fuelHundredths, 100);
  EXPECT_EQ(s.fuelBar->xScale(), 1);
  EXPECT_EQ(fillOf(*s.fuelBar), kGreen);
  EXPECT_FALSE(s.noFuelWarning->isVisible());
  EXPECT_FALSE(s.canThrust);
  f.h->frames(30);
  EXPECT_NEAR(s.jet->y(), restY, 0.5);
}

TEST(Shield, EndsAfter91TicksTurningRedBelowAQuarter) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  flight::shieldOn(s);
  auto& ball = *s.shieldBall;
  int last = 100;
  while (ball.isVisible()) {
    f.h->frames(1);
    int v = s.shieldHundredths;
    ASSERT_GE(v, last - 1);
    last = v;
    if (v < 10) break;
    ASSERT_DOUBLE_EQ(s.shieldBar->xScale(), v / 100.0);
    Rgb want = v >= 75 ? kGreen : (v >= 25 ? kYellow : kRed);
    ASSERT_EQ(fillOf(*s.shieldBar), want) << v;
    ASSERT_EQ(ball.file(), v >= 25 ? "e_ball.png" : "e_ball_Red.png") << v;
  }
  EXPECT_EQ(s.shieldHundredths, 9);
  EXPECT_FALSE(ball.isVisible());
  EXPECT_EQ(ball.xScale(), 0.1);
  EXPECT_FALSE(s.shieldBar->isVisible());
  // The timer lowers only a shown bar.
  f.h->waitMs(1000);
  EXPECT_EQ(s.shieldHundredths, 9);

  // The next shield starts full, green and on the first look.
  flight::shieldOn(s);
  f.h->frames(1);
  EXPECT_EQ(s.shieldHundredths, 100);
  EXPECT_EQ(fillOf(*s.shieldBar), kGreen);
  EXPECT_EQ(ball.file(), "e_ball.png");
}

TEST(Shield, APickupWhileTheShieldIsOnSetsTheBarBackToFull) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  flight::shieldOn(s);
  s.shieldHundredths = 30;
  f.h->frames(1);
  s.shieldPickup->setPosition(s.jet->x(), s.jet->y());
  f.h->frames(1);
  EXPECT_EQ(s.shieldHundredths, 100);
  EXPECT_TRUE(s.shieldBar->isVisible());
  EXPECT_TRUE(s.shieldBall->isVisible());
}

TEST(Gauges, PauseStopsBothAndGoCarriesOnFromTheSameFractions) {
  Flight f({{"FuelTime", "250"}, {"ShieldTime", "350"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  flight::shieldOn(s);
  f.h->waitMs(2000);
  int fuel = s.fuelHundredths, shield = s.shieldHundredths;
  // Both timers keep their beat from construction; only the ticks after GO (at 1000 ms) count.
  EXPECT_EQ(fuel, 100 - 8);    // 1250 to 3000
  EXPECT_EQ(shield, 100 - 6);  // 1050 to 2800

  f.pause();
  f.h->waitMs(3000);
  EXPECT_EQ(s.fuelHundredths, fuel);
  EXPECT_EQ(s.shieldHundredths, shield);

  f.h->tap(740, 420);
  f.h->waitMs(2500);
  EXPECT_EQ(s.fuelHundredths, fuel - 10);
  EXPECT_EQ(s.shieldHundredths, shield - 7);
}

TEST(Gauges, TheFuelPeriodIsReadOnceAtConstruction) {
  Flight f({{"FuelTime", "550"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  f.h->settings().set("FuelTime", "150");
  int start = s.fuelHundredths;
  while (s.fuelHundredths == start) f.h->frames(1);
  int afterFirst = s.fuelHundredths;
  f.h->waitMs(5500);
  EXPECT_EQ(s.fuelHundredths, afterFirst - 10);
}

}  // namespace
}  // namespace skarvel::test
