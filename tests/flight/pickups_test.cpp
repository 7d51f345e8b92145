#include "flight/pickups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "flight/weapons.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

TEST(Coins, ACoinOverlappedForManyStepsPaysOnceAndIsSavedBeforeThePayerReturns) {
  struct Case {
    const char* coin;
    int pay;
  };
  for (Case c : {Case{"coin_50", 100}, Case{"coin_100", 200}, Case{"coin_500", 500}}) {
    Flight f({{"Coin", 1000}});
    f.go();
    f.quietSky();
    auto& s = f.s();
    auto& coin = f.pickup(c.coin);

    // A listener attached after the payer runs in the same "began" event, right after it returns.
    nlohmann::json seenOnDisk;
    auto spy = eng::makeCollision([&](const eng::CollisionEvent& e) {
      if (e.phase == eng::CollisionPhase::Began && e.other->myName == "jet")
        seenOnDisk = f.h->fileSettings()["Coin"];
    });
    coin.body()->addCollision(spy);

    f.eachFrame([&] { coin.setPosition(s.jet.sprite->x(), s.jet.sprite->y()); });
    f.h->frames(1);
    EXPECT_EQ(seenOnDisk, 1000 + c.pay) << c.pay;
    EXPECT_FALSE(coin.isVisible());
    EXPECT_EQ(s.hud.coinNumber->text(), std::to_string(1000 + c.pay));
    EXPECT_EQ(s.hud.coinNumber->xScale(), 2);
    EXPECT_EQ(f.effects("sound/coin.wav"), 1);

    // Held on the jet, then off and back on again: still one payment for this pass.
    f.h->frames(30);
    f.ctx().frames.clear();
    f.ctx().frames.add(s.mainCheck);
    coin.setPosition(s.jet.sprite->x(), s.jet.sprite->y() - 200);
    f.h->frames(2);
    coin.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
    f.h->frames(2);
    EXPECT_EQ(f.h->fileSettings()["Coin"], 1000 + c.pay);
    EXPECT_EQ(f.effects("sound/coin.wav"), 1);
    // The number bounces back to its size within the second.
    f.h->waitMs(1000);
    EXPECT_EQ(s.hud.coinNumber->xScale(), 1);

    // Back on the right, shown, and it pays again.
    f.ctx().frames.add(s.pickups[c.coin].step);
    coin.setX(-51);
    f.h->frames(1);
    EXPECT_TRUE(coin.isVisible());
    EXPECT_GE(coin.x(), 400);
    EXPECT_LE(coin.x(), 1500);
    EXPECT_GE(coin.y(), 90);
    EXPECT_LE(coin.y(), 480);
    f.ctx().frames.remove(s.pickups[c.coin].step);
    coin.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
    f.h->frames(1);
    EXPECT_EQ(f.h->fileSettings()["Coin"], 1000 + 2 * c.pay);
  }
}

TEST(Shield, ThePickupTurnsTheShieldOnOnceAndStaysAwayWhileItIsOn) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  auto& pickup = *s.pickups["shieldPickup"].image;
  auto& ball = *s.shield.ball;
  ASSERT_FALSE(ball.isVisible());
  EXPECT_EQ(ball.xScale(), 0.1);

  pickup.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_FALSE(pickup.isVisible());
  EXPECT_TRUE(ball.isVisible());
  EXPECT_TRUE(s.shield.bar->isVisible());
  EXPECT_EQ(s.shield.hundredths, 100);
  f.h->waitMs(500);
  EXPECT_GT(ball.xScale(), 0.4);
  EXPECT_LT(ball.xScale(), 0.7);
  f.h->waitMs(520);
  EXPECT_EQ(ball.xScale(), 1);
  // The ball sits on the jet.
  EXPECT_NEAR(ball.x(), s.jet.sprite->x(), 1.0);
  EXPECT_NEAR(ball.y(), s.jet.sprite->y(), 1.0);

  // While the shield is on the pickup comes back hidden, and a hidden one does nothing.
  f.ctx().frames.add(s.pickups["shieldPickup"].step);
  pickup.setX(-51);
  f.h->frames(1);
  EXPECT_FALSE(pickup.isVisible());
  EXPECT_GE(pickup.x(), 800);
  EXPECT_LE(pickup.x(), 10000);
  f.ctx().frames.remove(s.pickups["shieldPickup"].step);
  s.shield.hundredths = 50;
  pickup.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_EQ(s.shield.hundredths, 50);

  // Once the shield is off it comes back shown.
  s.shield.hundredths = 9;
  f.h->frames(1);
  ASSERT_FALSE(ball.isVisible());
  f.ctx().frames.add(s.pickups["shieldPickup"].step);
  pickup.setX(-51);
  f.h->frames(1);
  EXPECT_TRUE(pickup.isVisible());
}

TEST(Shield, TheBallIsDrawnOnTheJetHoweverLongItIsOn) {
  Flight f;
  f.h->waitMs(1000);
  auto& s = f.s();
  s.shield.on();
  // The jet stands still in the intro while the ball's body would gather speed under gravity.
  for (int i = 0; i < 180; ++i) {
    f.h->frames(1);
    ASSERT_NEAR(s.shield.ball->y(), s.jet.sprite->y(), 1.0) << i;
    ASSERT_NEAR(s.shield.ball->x(), s.jet.sprite->x(), 1.0) << i;
  }
}

// Coins and pickups meet the ball as solid bodies in the physics step, which pushes it; what is drawn after
// the step is still the ball round the jet's centre, also while paused.
TEST(Shield, TheBallStaysOnTheJetAsDrawnWhileCoinsAndPickupsPushIt) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  s.shield.on();
  auto& ball = *s.shield.ball;
  auto& jet = *s.jet.sprite;
  std::vector<const eng::DisplayObject*> met;
  auto meets = eng::makeCollision([&](const eng::CollisionEvent& e) {
    if (e.phase == eng::CollisionPhase::Began) met.push_back(e.other);
  });
  ball.body()->addCollision(meets);
  for (auto& item : s.pickups.items) {
    SCOPED_TRACE(item.kind->name);
    eng::Image& thing = *item.image;
    jet.setPosition(150, 250);
    jet.body()->setLinearVelocity(0, 0);
    // Inside the ball's reach but clear of the jet, a little below its centre, every frame.
    f.eachFrame([&] { thing.setPosition(jet.x() + 55, jet.y() + 15); });
    double worst = 0;
    for (int i = 0; i < 30; ++i) {
      f.h->frames(1);
      worst = std::max(worst, std::hypot(ball.x() - jet.x(), ball.y() - jet.y()));
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_NE(std::find(met.begin(), met.end(), &thing), met.end());
    f.frames().clear();  // the test's own step goes; the scene's are parked anyway
    f.frames().add(s.mainCheck);
    thing.setPosition(9000, 240);
    f.h->frames(1);
  }
  EXPECT_NE(s.run.state(), flight::RunState::Crashed);
  // Paused, the main check no longer places it, and it still does not fall off the jet.
  f.pause();
  for (int i = 0; i < 60; ++i) {
    f.h->frames(1);
    ASSERT_LT(std::hypot(ball.x() - jet.x(), ball.y() - jet.y()), 1e-6) << i;
  }
  EXPECT_TRUE(ball.shown());
}

TEST(FuelGallon, ComesBackAtExactly2000AndRefillsOnTouch) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  auto& gallon = *s.pickups["fuelGallon"].image;
  s.fuel.hundredths = 20;
  f.h->frames(1);
  ASSERT_TRUE(s.fuel.warning->isVisible());
  gallon.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_FALSE(gallon.isVisible());
  EXPECT_EQ(s.fuel.hundredths, 100);
  EXPECT_EQ(s.fuel.bar->xScale(), 1);
  EXPECT_FALSE(s.fuel.warning->isVisible());

  f.ctx().frames.add(s.pickups["fuelGallon"].step);
  gallon.setX(-51);
  f.h->frames(1);
  EXPECT_EQ(gallon.x(), 2000);
  EXPECT_GE(gallon.y(), 90);
  EXPECT_LE(gallon.y(), 400);
  EXPECT_TRUE(gallon.isVisible());
}

}  // namespace
}  // namespace skarvel::test
