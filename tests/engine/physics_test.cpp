/*
 * Runs small physics worlds built from display objects and checks what a step writes back to the
 * objects and reports to handlers. A test adds bodies for its objects, may attach pre-solve or
 * collision handlers, calls step and then reads positions from the objects themselves. Data flows
 * both ways: a position set by code reaches the body at the next step, and the body's motion moves
 * the object. y grows downward, so falling means a larger y.
 */
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/clock.h"

namespace eng {
namespace {

constexpr double kDt = 1.0 / kFramesPerSecond;

TEST(Physics, FiftyNewtonsPerFrameLiftsTheJetCirclesAndTheySinkWithout) {
  for (double radius : {18.0, 26.0}) {
    SCOPED_TRACE(radius);
    PhysicsWorld world;
    auto jet = newCircle(150, 250, radius);
    Body* b = world.addBody(
        *jet, {.type = BodyType::Dynamic, .density = 1, .bounce = 0.1, .friction = 2, .radius = radius});
    for (int i = 0; i < 30; ++i) {
      // The force is given again before each step, at the jet's current centre so that it adds no
      // turn. Negative y is up.
      b->applyForce(0, -50, jet->x(), jet->y());
      world.step(kDt);
    }
    EXPECT_LT(jet->y(), 250);
    double top = jet->y();
    for (int i = 0; i < 300; ++i) world.step(kDt);
    EXPECT_GT(jet->y(), top + 100);  // let go, it comes back down
  }
}

TEST(Physics, AContactDisabledInPreSolveStillReportsBeganAndPassesThrough) {
  PhysicsWorld world;
  auto wall = newRect(400, 300, 40, 400);
  auto ball = newCircle(300, 300, 10);
  Body* wb = world.addBody(*wall, {.type = BodyType::Static});
  Body* bb = world.addBody(*ball, {.type = BodyType::Dynamic, .radius = 10});
  ball->myName = "ball";
  std::vector<std::string> log;
  wb->addPreSolve(makePreSolve([&](const PreSolveEvent& e) {
    log.push_back("pre:" + e.other->myName);
    e.contact->setEnabled(false);
  }));
  auto began = makeCollision([&](const CollisionEvent& e) {
    if (e.phase == CollisionPhase::Began) log.push_back("began:" + e.other->myName);
  });
  wb->addCollision(began);
  bb->setLinearVelocity(600, 0);
  for (int i = 0; i < 60; ++i) world.step(kDt);
  // Stops before the two reads below if fewer events were logged; pre-solve may add more than one
  // entry.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "began:ball");
  EXPECT_EQ(log[1], "pre:ball");
  // The wall ends at x 420, so a ball of radius 10 is clear of it from 430 on.
  EXPECT_GT(ball->x(), 450);  // went through
  EXPECT_TRUE(wb->hasCollision(began));
}

// A body that passes a kind makes no contact with it, from either side: no began, no pre-solve, and it goes
// through; one of another kind still meets it.
TEST(Physics, ABodyMeetsNoBodyOfAKindItPasses) {
  struct Case {
    // Kinds are single bits: the wall is 1 << 1 and the ball 1 << 2. In the last row the wall
    // passes 1 << 3, which is not the ball's kind, so they meet.
    uint16_t wallKind, wallPasses, ballKind, ballPasses;
    bool meet;
  } cases[] = {{1 << 1, 0, 1 << 2, 0, true},
               {1 << 1, 1 << 2, 1 << 2, 0, false},
               {1 << 1, 0, 1 << 2, 1 << 1, false},
               {1 << 1, 1 << 3, 1 << 2, 0, true}};
  for (auto& c : cases) {
    PhysicsWorld world;
    auto wall = newRect(400, 300, 40, 400);
    auto ball = newCircle(300, 300, 10);
    Body* wb = world.addBody(*wall, {.type = BodyType::Static, .kind = c.wallKind, .passes = c.wallPasses});
    Body* bb = world.addBody(
        *ball, {.type = BodyType::Dynamic, .radius = 10, .kind = c.ballKind, .passes = c.ballPasses});
    // Counts both event types together, so a row that should not meet fails on either.
    int heard = 0;
    wb->addPreSolve(makePreSolve([&](const PreSolveEvent&) { ++heard; }));
    wb->addCollision(makeCollision([&](const CollisionEvent&) { ++heard; }));
    bb->setLinearVelocity(600, 0);
    for (int i = 0; i < 60; ++i) world.step(kDt);
    EXPECT_EQ(heard > 0, c.meet);
    EXPECT_EQ(ball->x() > 450, !c.meet);
  }
}

TEST(Physics, ChangesAskedInsideAHandlerAreAppliedAfterTheStep) {
  PhysicsWorld world;
  auto floor = newRect(400, 500, 800, 40);
  auto jet = newCircle(400, 440, 20);
  Body* fb = world.addBody(*floor, {.type = BodyType::Static});
  Body* jb = world.addBody(*jet, {.type = BodyType::Dynamic, .radius = 20});
  auto extra = newRect(100, 100, 10, 10);
  int hits = 0;
  fb->addCollision(makeCollision([&](const CollisionEvent& e) {
    if (e.phase != CollisionPhase::Began) return;
    ++hits;
    e.other->body()->setType(BodyType::Static);
    e.other->setPosition(200, 200);
    world.addBody(*extra, {.type = BodyType::Dynamic});
  }));
  // Stops at the first contact: the jet's bottom at 460 has 20 units to fall to the floor's top at
  // 480.
  for (int i = 0; i < 120 && hits == 0; ++i) world.step(kDt);
  ASSERT_EQ(hits, 1);
  // Read straight after the step that raised the contact, so the changes must have been applied
  // before step returned.
  EXPECT_FALSE(jb->isDynamic());
  EXPECT_EQ(jet->x(), 200);
  for (int i = 0; i < 30; ++i) world.step(kDt);
  EXPECT_EQ(jet->y(), 200);    // static now: it no longer falls
  EXPECT_GT(extra->y(), 100);  // the body made in the handler exists and falls
}

TEST(Physics, BodyFollowsItsObjectAndStillCollidesWhileHidden) {
  PhysicsWorld world;
  auto probe = newRect(600, 100, 50, 50);
  auto rock = newCircle(100, 100, 10);
  Body* pb = world.addBody(*probe, {.type = BodyType::Static});
  world.addBody(*rock, {.type = BodyType::Dynamic, .radius = 10});
  probe->hide();
  int began = 0;
  pb->addCollision(
      makeCollision([&](const CollisionEvent& e) { began += e.phase == CollisionPhase::Began; }));
  world.step(kDt);
  // The probe reaches 25 units from its centre, so it overlaps the rock at once and the next step
  // must report the contact.
  probe->setPosition(rock->x(), rock->y() + 5);  // moved by code onto the rock
  world.step(kDt);
  EXPECT_EQ(began, 1);
}

TEST(Physics, WhatABodyDoesNotChangeKeepsTheExactValueCodeGaveIt) {
  PhysicsWorld world;
  auto box = newRect(150, 250, 40, 40);
  world.addBody(*box, {.type = BodyType::Dynamic});
  world.step(kDt);
  box->setRotation(-3);
  // Compared exactly below, so the step may not write back a merely close value, as a round trip
  // through the body could give.
  box->setX(150.1);
  double y = box->y();
  world.step(kDt);
  // Falling straight down: x and the turn are untouched, y moves.
  EXPECT_EQ(box->rotation(), -3);
  EXPECT_EQ(box->x(), 150.1);
  EXPECT_GT(box->y(), y);
}

TEST(Physics, RemovingAnObjectInsideAHandlerIsSafe) {
  PhysicsWorld world;
  auto g = newGroup();
  auto wall = newRect(400, 300, 40, 400);
  auto ball = newCircle(360, 300, 10);
  g->insert(wall), g->insert(ball);
  Body* wb = world.addBody(*wall, {.type = BodyType::Static});
  world.addBody(*ball, {.type = BodyType::Dynamic, .radius = 10});
  ball->body()->setLinearVelocity(600, 0);
  wb->addPreSolve(makePreSolve([](const PreSolveEvent& e) { e.other->removeSelf(); }));
  for (int i = 0; i < 30; ++i) world.step(kDt);
  EXPECT_EQ(g->numChildren(), 1u);
  // ball is still held here, so it can be asked: its body is gone from the world, leaving the
  // wall's as the one counted.
  EXPECT_EQ(ball->body(), nullptr);
  EXPECT_EQ(world.bodyCount(), 1u);
}

}  // namespace
}  // namespace eng
