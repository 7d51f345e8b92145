/*
 * Fires the jet's gun by touch in a running flight and checks what a shot leaves behind: the tilt,
 * the rocket and its picture, the sound, and the special rockets counted on the HUD. Each test
 * builds its own Flight, starts it with go, and mostly calls quietSky so that nothing else reaches
 * the jet; objects a test needs are then placed by hand. Such placements take effect only once a
 * frame has run, so frames come before the checks.
 */
#include "flight/weapons.h"

#include <gtest/gtest.h>

#include "flight_support.h"

namespace skarvel::test {
namespace {

TEST(Gun, TiltsTheJetWhileHeldAndFiresOneRocketOnRelease) {
  Flight f;
  f.go();
  f.quietSky();
  auto& gun = *f.s().weapons.gunButton;
  auto& jet = *f.s().jet.sprite;
  ASSERT_TRUE(gun.isVisible());

  f.gunDown();
  EXPECT_DOUBLE_EQ(gun.xScale(), 1.1);
  f.h->frames(2);
  EXPECT_NEAR(jet.rotation(), -3, 1e-4);  // held at -3, which the clamp leaves alone
  EXPECT_TRUE(f.rockets().empty());

  double jx = jet.x(), jy = jet.y();
  f.gunUp();
  EXPECT_DOUBLE_EQ(gun.xScale(), 1);
  EXPECT_EQ(jet.rotation(), 0);
  EXPECT_EQ(f.effects("sound/laser.wav"), 1);
  ASSERT_EQ(f.rockets().size(), 1u);
  auto* rocket = static_cast<eng::Image*>(f.rockets()[0]);
  EXPECT_EQ(rocket->file(), "rocket_one.png");
  EXPECT_EQ(rocket->x(), jx);
  EXPECT_EQ(rocket->y(), jy);
  EXPECT_TRUE(rocket->body()->isDynamic());
  EXPECT_EQ(f.s().group->children().back().get(), rocket);

  // Pushed once to the right, falling as it goes, and gone 400 ms after the shot wherever it is.
  f.h->frames(6);
  double x6 = rocket->x(), y6 = rocket->y();
  EXPECT_GT(x6, jx + 20);
  f.h->frames(6);
  EXPECT_NEAR(rocket->x() - x6, x6 - jx, 2.0);
  EXPECT_GT(rocket->y(), y6);
  // The twelve frames above took 200 ms at 60 a second, so this wait ends 380 ms after the shot,
  // just inside the rocket's life; 40 ms more make 420, just past it.
  f.h->waitMs(380 - 200);
  EXPECT_EQ(f.rockets().size(), 1u);
  f.h->waitMs(40);
  EXPECT_TRUE(f.rockets().empty());
}

// The mothership parks with its right edge at x 715. Fired from the jet's column, both rockets get all of
// themselves past it within their 400 ms, so every shot that meets the ship wears it down.
TEST(Gun, BothRocketsCrossTheMothershipsColumnWithinTheirLife) {
  for (bool special : {false, true}) {
    SCOPED_TRACE(special);
    Flight f({{"TwoBulletQuantity", "3"}});
    f.go();
    f.quietSky();
    if (special) flight::armSpecialRockets(f.s());
    ASSERT_EQ(f.s().jet.sprite->x(), 150);
    f.shoot();
    ASSERT_EQ(f.rockets().size(), 1u);
    auto* rocket = static_cast<eng::Image*>(f.rockets()[0]);
    EXPECT_EQ(rocket->file(), special ? "rocket_two.png" : "rocket_one.png");
    double tail = 0;
    while (!f.rockets().empty()) {
      // The left edge is read before the frame that may remove the rocket, so the loop ends with
      // the last edge seen while it lived. That must reach 720, 5 past the ship's edge.
      tail = rocket->x() - rocket->width() / 2;
      f.h->frames(1);
    }
    EXPECT_GE(tail, 720);
  }
}

TEST(Gun, APressGivenUpOffTheButtonPutsItBackAndFiresNothing) {
  for (auto last : {eng::TouchPhase::Ended, eng::TouchPhase::Cancelled}) {
    Flight f;
    f.go();
    f.quietSky();
    auto& gun = *f.s().weapons.gunButton;
    auto& jet = *f.s().jet.sprite;
    f.gunDown();
    // Sliding off with the same touch does not let go: two frames later the jet is still tilted,
    // and only the end or cancel of the touch resets it.
    f.h->touch(eng::TouchPhase::Moved, 300, 300, 7);
    f.h->frames(2);
    EXPECT_NEAR(jet.rotation(), -3, 1e-4);
    f.h->touch(last, 300, 300, 7);
    EXPECT_DOUBLE_EQ(gun.xScale(), 1);
    EXPECT_EQ(jet.rotation(), 0);
    EXPECT_TRUE(f.rockets().empty());
    EXPECT_EQ(f.effects("sound/laser.wav"), 0);
    // The next press on the button fires as usual.
    f.shoot();
    EXPECT_EQ(f.rockets().size(), 1u);
  }
}

TEST(Gun, SilentWithSoundOff) {
  Flight f({{"soundOn", false}});
  f.go();
  f.shoot();
  EXPECT_EQ(f.effects("sound/laser.wav"), 0);
  EXPECT_EQ(f.rockets().size(), 1u);
}

TEST(Gun, APackOfTenGivesTenSpecialRocketsAndTheEleventhShotIsNormal) {
  Flight f({{"TwoBulletQuantity", "10"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  auto& pack = *s.pickups["rocketPack"].image;
  EXPECT_EQ(s.hud.rocketNumber->text(), "0");
  EXPECT_EQ(s.hud.rocketIcon->alpha(), 0.5);

  pack.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  EXPECT_FALSE(pack.isVisible());
  EXPECT_EQ(s.weapons.specialRocketsLeft, 10);
  EXPECT_EQ(s.hud.rocketNumber->text(), "10");
  EXPECT_EQ(s.hud.rocketIcon->alpha(), 1);

  auto lastRocketFile = [&] { return static_cast<eng::Image*>(f.rockets().back())->file(); };
  for (int shot = 1; shot <= 10; ++shot) {
    f.shoot();
    EXPECT_EQ(lastRocketFile(), "rocket_two.png") << shot;
    EXPECT_EQ(s.hud.rocketNumber->text(), std::to_string(10 - shot));
    EXPECT_EQ(s.weapons.specialRocketsLeft, 10 - shot);
    // Shots 1 to 9 leave at least one special rocket, so the icon stays fully opaque; shot 10
    // leaves 0 and dims it to 0.5.
    EXPECT_EQ(s.hud.rocketIcon->alpha(), shot < 10 ? 1 : 0.5) << shot;
    // Touching the pack again while it is hidden changes nothing.
    pack.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
    f.h->frames(1);
  }
  f.shoot();
  EXPECT_EQ(lastRocketFile(), "rocket_one.png");
  EXPECT_EQ(s.hud.rocketNumber->text(), "0");
  EXPECT_EQ(s.hud.rocketIcon->alpha(), 0.5);
}

TEST(Gun, APackComesBackShownOnlyOnceTheSpecialRocketsAreSpent) {
  Flight f({{"TwoBulletQuantity", "2"}});
  f.go();
  f.quietSky();
  auto& s = f.s();
  auto& pack = *s.pickups["rocketPack"].image;
  pack.setPosition(s.jet.sprite->x(), s.jet.sprite->y());
  f.h->frames(1);
  ASSERT_EQ(s.weapons.specialRocketsLeft, 2);
  // The pack's step does the coming back, so it has to be in the frame set again after quietSky.
  f.ctx().frames.add(s.pickups["rocketPack"].step);

  auto comeBack = [&] {
    pack.setX(-51);
    f.h->frames(1);
    EXPECT_GE(pack.x(), 800);
    EXPECT_LE(pack.x(), 1500);
    EXPECT_GE(pack.y(), 90);
    EXPECT_LE(pack.y(), 480);
    return pack.isVisible();
  };
  // Two rockets left keep the pack hidden, one left after the first shot still does, and the
  // second shot brings the count to 0, so the pack returns visible.
  EXPECT_FALSE(comeBack());
  f.shoot();
  EXPECT_FALSE(comeBack());
  f.shoot();
  EXPECT_TRUE(comeBack());
}

TEST(Gun, RocketsPassThroughPickupsAndCoinsWithoutTakingThem) {
  Flight f;
  f.go();
  f.quietSky();
  auto& s = f.s();
  f.shoot();
  eng::DisplayObject* rocket = f.rockets()[0];
  std::vector<eng::DisplayObject*> items;  // the three pickups and the three coins
  for (auto& p : s.pickups.items) items.push_back(p.image.get());
  ASSERT_EQ(items.size(), 6u);
  // The six stand at x 230, 260 and so on to 380, in the rocket's path; 20 frames are about 333
  // ms, so the rocket is still alive when its x is read below.
  for (int i = 0; i < 6; ++i) items[i]->setPosition(230 + 30 * i, rocket->y());
  double coins = f.h->settings().numberOr("Coin", 0);
  f.h->frames(20);
  for (auto* item : items) EXPECT_TRUE(item->isVisible());
  EXPECT_GT(rocket->x(), 380);  // as far as in open air
  EXPECT_EQ(s.weapons.specialRocketsLeft, 0);
  EXPECT_FALSE(s.shield.ball->isVisible());
  EXPECT_EQ(f.h->settings().numberOr("Coin", 0), coins);
}

}  // namespace
}  // namespace skarvel::test
