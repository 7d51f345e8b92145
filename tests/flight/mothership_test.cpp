/*
 * Tests the mothership's entry, its sweep, the damage it takes, its destruction and its return.
 * The tests switch the ship on through its active flag and then count frames, because each frame
 * moves it by a fixed step. Frame handlers run before physics, so a hit made in one frame is acted
 * on by the ship's step in the following one; the expected numbers depend on that delay.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "flight/weapons.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

// Starts a flight, quiets the sky and puts the ship's own step back in front of mainCheck. Tests
// set active themselves instead of waiting for the ship to enter.
struct ShipFlight : Flight {
  ShipFlight() {
    go();
    quietSky();
    // Back in its place, first of the scene's handlers, before mainCheck.
    ctx().frames.remove(s().mainCheck);
    ctx().frames.add(s().mothership.step);
    ctx().frames.add(s().mainCheck);
  }
  eng::Image& ship() { return *s().mothership.image; }
  // A rocket that never expires, held on the ship before every physics step until taken away.
  std::shared_ptr<eng::Image> rocket;
  eng::FrameHandler pin;
  void pinRocket() {
    rocket = eng::newImage("rocket_one.png");
    rocket->myName = "fireBall";
    s().group->insert(rocket);
    ctx().physics().addBody(*rocket,
                            {.type = eng::BodyType::Dynamic, .kind = flight::bits(flight::BodyKind::Rocket)});
    // Added last, this runs after the ship's step and puts the rocket on the ship's new position
    // just before physics. Clearing the velocity keeps gravity from building up speed over many
    // frames.
    pin = eng::makeFrameHandler("pin", [this] {
      rocket->setPosition(ship().x(), ship().y());
      rocket->body()->setLinearVelocity(0, 0);
    });
    ctx().frames.add(pin);
  }
  // The handler has to go first, since it uses the rocket and its body on every frame.
  void unpinRocket() {
    ctx().frames.remove(pin);
    rocket->removeSelf();
  }
};

TEST(Mothership, WaitsOffScreenWithoutABodyUntilItsFirstEntry) {
  Flight f;
  f.go();
  auto& ship = *f.s().mothership.image;
  EXPECT_EQ(ship.x(), 900);
  EXPECT_EQ(ship.y(), 0);
  EXPECT_EQ(ship.rotation(), 180);
  EXPECT_EQ(ship.body(), nullptr);
}

// The ship moves 1 left and 6 up or down per frame. From 900 it reaches its column at 625 after
// 275 frames: the one above plus 274 in the loop. It turns at 426, the first multiple of 6 past
// 425, and on the way up at 48.
TEST(Mothership, SlidesInToItsColumnAndSweepsBetweenTheTurns) {
  ShipFlight f;
  auto& s = f.s();
  s.mothership.active = true;
  f.h->frames(1);
  EXPECT_EQ(f.ship().x(), 899);
  EXPECT_EQ(f.ship().y(), 6);
  ASSERT_NE(f.ship().body(), nullptr);
  eng::Body* body = f.ship().body();
  EXPECT_FALSE(body->isDynamic());
  EXPECT_EQ(f.ship().myName, "motherShip");
  EXPECT_TRUE(body->hasCollision(s.crash.handler));

  double lo = 1e9, hi = -1e9;
  bool turnedUp = false;
  for (int i = 1; i < 400; ++i) {
    f.h->frames(1);
    turnedUp = turnedUp || s.mothership.direction == flight::Sweep::Up;
    hi = std::max(hi, f.ship().y());
    // The low point is recorded only after the first turn, because the entry starts near 0, above
    // the upper turning point of 48.
    if (turnedUp) lo = std::min(lo, f.ship().y());
    // The health bar's bottom-left corner follows the ship.
    ASSERT_EQ(s.mothership.healthBar->x(), f.ship().x() - 50);
    ASSERT_EQ(s.mothership.healthBar->y(), f.ship().y() - 70);
    if (i == 274) {
      EXPECT_EQ(f.ship().x(), 625);
    }
  }
  EXPECT_EQ(f.ship().x(), 625);
  EXPECT_EQ(hi, 426);
  EXPECT_EQ(lo, 48);
  // The body made at the first entry is kept through the whole sweep.
  EXPECT_EQ(f.ship().body(), body);
  EXPECT_EQ((std::array<int, 3>{s.mothership.healthBar->fill.r, s.mothership.healthBar->fill.g,
                                s.mothership.healthBar->fill.b}),
            (std::array<int, 3>{0, 255, 0}));
}

TEST(Mothership, TouchingTheShipCrashesTheJet) {
  ShipFlight f;
  auto& s = f.s();
  s.mothership.active = true;
  f.h->frames(1);
  f.ship().setPosition(s.jet.sprite->x() + 60, s.jet.sprite->y());
  f.h->frames(2);
  EXPECT_EQ(s.run.state(), flight::RunState::Crashed);
}

// Each overlapping step takes 1 from a health of 100. After 95 steps 5 is left and the ship
// survives its next step; the 96th leaves 4, and the step after that destroys it.
TEST(Mothership, NinetySixOverlappingStepsDestroyItAndRefillARunningShield) {
  ShipFlight f;
  auto& s = f.s();
  s.shield.on();
  s.shield.hundredths = 40;
  s.mothership.active = true;
  f.h->frames(1);
  f.pinRocket();
  // The ship's step runs before physics, so the damage of step n shows in the ship's step of frame n + 1.
  f.h->frames(95);
  EXPECT_EQ(s.mothership.health, 5);
  EXPECT_DOUBLE_EQ(s.mothership.healthBar->xScale(), 0.05);
  EXPECT_EQ((std::array<int, 3>{s.mothership.healthBar->fill.r, s.mothership.healthBar->fill.g,
                                s.mothership.healthBar->fill.b}),
            (std::array<int, 3>{255, 0, 0}));
  EXPECT_TRUE(s.mothership.active);
  EXPECT_EQ(f.effects("sound/bomb.wav"), 0);

  f.h->frames(1);  // step 96 takes it to 0.04
  EXPECT_EQ(s.mothership.health, 4);
  f.unpinRocket();
  // Saved now because destruction sends the ship back to (900, 0).
  double x = f.ship().x(), y = f.ship().y();
  flight::Sweep dir = s.mothership.direction;
  f.h->frames(1);
  EXPECT_FALSE(s.mothership.active);
  EXPECT_EQ(f.ship().x(), 900);
  EXPECT_EQ(f.ship().y(), 0);
  EXPECT_EQ(s.mothership.healthBar->xScale(), 1);
  EXPECT_EQ(f.effects("sound/bomb.wav"), 1);
  auto& boom = *s.explosion;
  EXPECT_TRUE(boom.isVisible());
  EXPECT_EQ(boom.xScale(), 3);
  // The ship still makes its move in the frame it blows up, so the explosion is one step on from
  // the saved position.
  EXPECT_NEAR(boom.x(), x - (x > 625 ? 1 : 0), 1e-9);
  EXPECT_NEAR(boom.y(), y + (dir == flight::Sweep::Down ? 6 : -6), 1e-9);
  EXPECT_EQ(s.shield.hundredths, 100);
  EXPECT_TRUE(s.shield.bar->isVisible());
  EXPECT_TRUE(s.shield.ball->isVisible());
}

TEST(Mothership, DestroyedWhileMovingUpItComesBackMovingUpFromTheTop) {
  ShipFlight f;
  auto& s = f.s();
  s.mothership.active = true;
  // The ship reaches 426 in frame 71, and the other nine frames take it up to 372.
  f.h->frames(80);  // down past 425 and turned up
  ASSERT_EQ(s.mothership.direction, flight::Sweep::Up);
  s.mothership.health = 4;
  f.h->frames(1);
  ASSERT_FALSE(s.mothership.active);
  EXPECT_EQ(s.mothership.direction, flight::Sweep::Up);

  s.mothership.active = true;
  f.h->frames(1);
  // Destruction resets the position but not the direction. The ship re-enters at 0 moving up, gets
  // to -6, turns there and is back at 0 one frame later.
  EXPECT_EQ(f.ship().y(), -6);
  EXPECT_EQ(s.mothership.direction, flight::Sweep::Down);
  f.h->frames(1);
  EXPECT_EQ(f.ship().y(), 0);
  EXPECT_EQ((std::array<int, 3>{s.mothership.healthBar->fill.r, s.mothership.healthBar->fill.g,
                                s.mothership.healthBar->fill.b}),
            (std::array<int, 3>{0, 255, 0}));
}

TEST(Mothership, EntersAtOnceAt1000Kills) {
  ShipFlight f;
  auto& s = f.s();
  s.kills.count = 1000;
  f.frames().remove(s.mainCheck);  // keep the level-complete check out of the way
  f.h->frames(1);
  EXPECT_TRUE(s.mothership.active);
}

}  // namespace
}  // namespace skarvel::test
