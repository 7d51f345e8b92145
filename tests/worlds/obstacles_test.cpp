#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "worlds_support.h"

namespace skarvel::test {
namespace {

// One row per obstacle; spin 0 stands for a fresh 1 to 10 every frame, its sign from spinSign.
struct Row {
  int world;
  int index;
  const char* tag;
  const char* image;
  double left, top, step, spin;
  int spinSign;
  double reentryX;
  int yLo, yHi;
  bool waves;
};
const Row kRows[] = {
    {2, 0, "woodBrickOne", "brick2.png", 1500, 300, 5, 5, 1, 2000, 0, 450, false},
    {2, 1, "woodBrickTwo", "brick2.png", 750, 100, 5, -5, -1, 2000, 0, 450, false},
    {3, 0, "woodBrickOne", "brick.png", 200, 400, 5, 5, 1, 800, 0, 450, false},
    {3, 1, "woodBrickTwo", "brick2.png", 600, 400, 5, -1, -1, 800, 0, 450, false},
    {4, 0, "woodBrickOne", "brick2.png", 200, 400, 5, 5, 1, 800, 0, 450, false},
    {4, 1, "woodBrickTwo", "brick.png", 600, 300, 8, 5, 1, 800, 50, 480, false},
    {5, 0, "woodBrickOne", "brick.png", 200, 400, 5, 5, 1, 800, 0, 450, true},
    {5, 1, "woodBrickTwo", "brick.png", 600, 300, 5, -5, -1, 800, 0, 450, false},
    {6, 0, "woodBrickOne", "brick2.png", 300, 100, 8, -3, -1, 800, 0, 480, false},
    {6, 1, "woodBrickTwo", "brick2.png", 800, 300, 8, 3, 1, 800, 0, 480, false},
    {7, 0, "woodBrickOne", "asteroid.png", 200, 100, 8, 0, 1, 800, 0, 450, true},
    {7, 1, "woodBrickTwo", "asteroid.png", 600, 400, 8, 0, -1, 800, 0, 450, false},
};

TEST(Obstacles, NoneInWorldsOneAndEight) {
  for (int n : {1, 8}) {
    Flight run = worldRun(n);
    EXPECT_TRUE(run.s().obstacles.items.empty()) << n;
  }
}

// Every row: picture, tag, static body, start by the corner, still until GO; then the step and the spin of a
// frame; then the comeback at the set's x and within its heights.
TEST(Obstacles, EachRowStartsMovesAndComesBackAsItsTableSays) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(std::to_string(r.world) + " " + r.tag);
    Flight run = worldRun(r.world);
    auto& s = run.s();
    ASSERT_EQ(s.obstacles.items.size(), 2u);
    auto& o = s.obstacles.items[r.index];
    eng::Image& img = *o.image;
    EXPECT_EQ(img.file(), r.image);
    EXPECT_EQ(img.myName, r.tag);
    ASSERT_NE(img.body(), nullptr);
    EXPECT_FALSE(img.body()->isDynamic());
    EXPECT_TRUE(img.body()->hasCollision(s.crash.handler));
    double cx = r.left + img.width() / 2, cy = r.top + img.height() / 2;
    run.h->frames(70);
    EXPECT_EQ(img.x(), cx);
    EXPECT_EQ(img.y(), cy);
    EXPECT_EQ(img.rotation(), 0);

    run.goTap();
    run.h->frames(1);
    EXPECT_EQ(img.x(), cx - r.step);
    if (r.spin != 0) {
      EXPECT_EQ(img.rotation(), r.spin);
    } else {
      EXPECT_GE(img.rotation() * r.spinSign, 1);
      EXPECT_LE(img.rotation() * r.spinSign, 10);
    }
    if (r.waves) {
      EXPECT_EQ(o.baseY, cy);
      EXPECT_GE(o.amplitude, 20);
      EXPECT_LE(o.amplitude, 100);
      EXPECT_NEAR(img.y(), o.amplitude * std::sin(o.phase) + cy, 1e-9);
    } else {
      EXPECT_EQ(img.y(), cy);
    }

    // Past -50 it comes back, and nothing else moves in that frame.
    img.setX(-51);
    double turned = img.rotation();
    run.h->frames(1);
    EXPECT_EQ(img.x(), r.reentryX);
    EXPECT_EQ(img.rotation(), turned);
    double lo = 1e9, hi = -1e9;
    for (int k = 0; k < 300; ++k) {
      img.setX(-51);
      o.step->fn();
      lo = std::min(lo, img.y());
      hi = std::max(hi, img.y());
      if (r.waves) {
        EXPECT_EQ(o.baseY, img.y());
      }
    }
    EXPECT_GE(lo, r.yLo);
    EXPECT_LE(hi, r.yHi);
    EXPECT_LT(lo, r.yLo + 15);
    EXPECT_GT(hi, r.yHi - 15);
  }
}

// Only the one obstacle moves, and nothing crashes the jet meanwhile.
void aloneWith(Flight& run, int index) {
  auto& other = run.s().obstacles.items[1 - index];
  run.frames().remove(other.step);
  other.image->setPosition(5000, 240);
  run.quietSky();
}

TEST(Obstacles, WorldTwosFirstBrickNeeds140FramesToReachTheRightEdge) {
  Flight run = worldRun(2);
  auto& img = *run.s().obstacles.items[0].image;
  run.h->frames(70);
  run.goTap();
  aloneWith(run, 0);
  run.h->frames(139);
  EXPECT_EQ(img.x() - img.width() / 2, 805);
  run.h->frames(1);
  EXPECT_EQ(img.x() - img.width() / 2, 800);
}

TEST(Obstacles, TheWavingBrickSwingsAboutItsStartThenAboutItsNewHeight) {
  Flight run = worldRun(5);
  auto& o = run.s().obstacles.items[0];
  eng::Image& img = *o.image;
  double base = 400 + img.height() / 2;
  run.h->frames(70);
  run.goTap();
  aloneWith(run, 0);
  img.setX(1500);  // far enough right for a whole wave before it comes back
  double lo = 1e9, hi = -1e9;
  for (int i = 0; i < 63; ++i) {  // 2 pi in steps of 0.1
    run.h->frames(1);
    lo = std::min(lo, img.y());
    hi = std::max(hi, img.y());
  }
  EXPECT_NEAR(hi - base, o.amplitude, 0.2);
  EXPECT_NEAR(base - lo, o.amplitude, 0.2);

  img.setX(-51);
  run.h->frames(1);
  double y = img.y();
  EXPECT_EQ(o.baseY, y);
  double phase = o.phase;
  run.h->frames(1);
  EXPECT_NEAR(img.y(), o.amplitude * std::sin(phase + 0.1) + y, 1e-9);
}

TEST(Obstacles, AsteroidsTurnByAFreshDrawEveryFrame) {
  Flight run = worldRun(7);
  auto& s = run.s();
  run.h->frames(70);
  run.goTap();
  std::set<double> seen[2];
  for (int i = 0; i < 40; ++i) {
    double before[2] = {s.obstacles.items[0].image->rotation(), s.obstacles.items[1].image->rotation()};
    run.h->frames(1);
    for (int k = 0; k < 2; ++k) {
      double d = s.obstacles.items[k].image->rotation() - before[k];
      if (s.obstacles.items[k].image->x() == 800) continue;  // a comeback frame
      EXPECT_GE(k == 0 ? d : -d, 1);
      EXPECT_LE(k == 0 ? d : -d, 10);
      seen[k].insert(d);
    }
  }
  EXPECT_GT(seen[0].size(), 4u);
  EXPECT_GT(seen[1].size(), 4u);
}

// The jet meets an obstacle head on: a crash whatever the shield.
TEST(Obstacles, FlyingIntoOneWithTheShieldUpCrashesTheJet) {
  for (int n : {3, 6}) {
    SCOPED_TRACE(n);
    Flight run = worldRun(n);
    auto& s = run.s();
    run.go();
    run.quietSky();
    s.shield.on();
    run.h->frames(70);  // grown in
    ASSERT_TRUE(s.shield.up());
    auto& first = *s.obstacles.items[0].image;
    auto& second = *s.obstacles.items[1].image;
    second.setPosition(3000, 240);
    double jy = s.jet.sprite->y();
    first.setPosition(300, jy);
    run.h->frames(40);
    EXPECT_EQ(s.run.state(), flight::RunState::Crashed);
    EXPECT_FALSE(s.jet.canThrust);
    EXPECT_FALSE(s.jet.sprite->body()->isDynamic());
    EXPECT_TRUE(s.explosion->isVisible());
    EXPECT_EQ(s.explosion->xScale(), 3);
    EXPECT_TRUE(first.isVisible());
  }
}

// The jet's filter lets the obstacles through, as it does the gallon; rockets and the shield ball never
// meet the jet at all, and rockets never meet an obstacle.
TEST(Obstacles, PreSolveFiltersByKind) {
  Flight run = worldRun(3);
  auto& s = run.s();
  using K = flight::BodyKind;
  struct Case {
    K kind;
    bool throughJet;
  } cases[] = {{K::FuelGallon, true}, {K::Obstacle, true}, {K::Jet, false}, {K::Mothership, false},
               {K::Ufo, false},       {K::Coin, false},    {K::None, false}};
  // Bodies of their own world, so the scene's never meets them.
  eng::PhysicsWorld world;
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    auto other = eng::newRect(0, 0, 10, 10);
    world.addBody(*other, {.type = eng::BodyType::Static, .kind = flight::bits(c.kind)});
    eng::Contact forJet;
    (*s.jet.filter)({.self = s.jet.sprite.get(), .other = other.get(), .contact = &forJet});
    EXPECT_EQ(!forJet.enabled, c.throughJet);
  }
  EXPECT_TRUE(flight::kRocketPasses & flight::bits(K::Jet));
  EXPECT_TRUE(flight::kRocketPasses & flight::bits(K::Obstacle));
  EXPECT_TRUE(flight::kShieldBallPasses & flight::bits(K::Jet));
  EXPECT_FALSE(flight::kRocketPasses & flight::bits(K::Ufo));
  EXPECT_FALSE(flight::kRocketPasses & flight::bits(K::Mothership));
}

TEST(Obstacles, ARocketPassesThroughAndScoresOnTheUfoBehind) {
  for (int n : {2, 7}) {
    SCOPED_TRACE(n);
    Flight run = worldRun(n);
    auto& s = run.s();
    run.go();
    run.quietSky();
    for (auto& o : s.obstacles.items) run.frames().remove(o.step);
    auto& first = *s.obstacles.items[0].image;
    s.obstacles.items[1].image->setPosition(3000, 240);
    double jy = s.jet.sprite->y();
    first.setPosition(250, jy);
    auto& ufo = *s.squadron.ufos[0].sprite;
    ufo.setPosition(350, jy);
    run.shoot();
    ASSERT_EQ(run.rockets().size(), 1u);
    eng::DisplayObject* rocket = run.rockets()[0];
    double furthest = 0;
    run.eachFrame([&] { furthest = std::max(furthest, rocket->x()); });
    run.h->frames(20);
    EXPECT_EQ(s.kills.count, 1);
    EXPECT_FALSE(ufo.isVisible());
    EXPECT_GT(furthest, 380);  // as far as in open air
    EXPECT_EQ(first.x(), 250);
    EXPECT_NE(s.run.state(), flight::RunState::Crashed);
  }
}

TEST(Obstacles, FreezeOnPauseAndResumeWhereTheyStood) {
  Flight run = worldRun(6);
  auto& s = run.s();
  run.go();
  run.h->frames(10);
  run.pause();
  auto& img = *s.obstacles.items[0].image;
  double x = img.x(), y = img.y(), turn = img.rotation();
  run.h->frames(30);
  EXPECT_EQ(img.x(), x);
  EXPECT_EQ(img.y(), y);
  EXPECT_EQ(img.rotation(), turn);
  run.goTap();
  run.h->frames(1);
  EXPECT_EQ(img.x(), x - 8);
  EXPECT_EQ(img.rotation(), turn - 3);
}

// Worlds 2 and 3 put them over the mothership's bar and under the coins; worlds 4 to 7 on the backdrop,
// over the warning strip and under the jet. The first lies below the second.
TEST(Obstacles, StackWhereTheirWorldSays) {
  for (int n = 2; n <= 7; ++n) {
    SCOPED_TRACE(n);
    Flight run = worldRun(n);
    auto& s = run.s();
    const auto& kids = s.group->children();
    auto at = [&](const eng::ObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
    auto one = at(s.obstacles.items[0].image), two = at(s.obstacles.items[1].image);
    EXPECT_EQ(two, one + 1);
    if (n <= 3) {
      EXPECT_EQ(one, at(s.mothership.healthBar) + 1);
      EXPECT_EQ(two + 1, at(run.s().pickups["coin_50"].image));
    } else {
      EXPECT_EQ(one, at(s.jet.boundStrip) + 1);
      EXPECT_EQ(two + 1, at(s.jet.sprite));
    }
  }
}

}  // namespace
}  // namespace skarvel::test
