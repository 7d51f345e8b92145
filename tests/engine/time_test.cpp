/*
 * Checks frame handlers, timers, tweens and an easing curve without reading real time. A Clock
 * moves on by one frame per tick, sixty to 1000 ms, and timers and tweens notice only when update
 * is called, so each step ticks first and updates after.
 */
#include <gtest/gtest.h>

#include "engine/display/display_object.h"
#include "engine/time/clock.h"
#include "engine/time/frame_set.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace eng {
namespace {

TEST(FrameSet, RunsInOrderAddedAndIgnoresDuplicatesAndAbsentRemovals) {
  FrameSet set;
  std::string log;
  auto a = makeFrameHandler("a", [&] { log += "a"; });
  auto b = makeFrameHandler("b", [&] { log += "b"; });
  auto c = makeFrameHandler("c", [&] { log += "c"; });
  // The second add of b changes nothing: it neither runs twice nor moves behind a.
  set.add(b), set.add(a), set.add(b);
  set.remove(c);
  set.run();
  EXPECT_EQ(log, "ba");
  EXPECT_EQ(set.names(), (std::vector<std::string>{"b", "a"}));
}

TEST(FrameSet, RemovalDuringAPassIsImmediateAdditionWaitsForTheNextFrame) {
  FrameSet set;
  std::string log;
  // Declared before they are filled, because a's body refers to b and c.
  FrameHandler a, b, c;
  c = makeFrameHandler("c", [&] { log += "c"; });
  a = makeFrameHandler("a", [&] {
    log += "a";
    set.remove(b);
    set.add(c);
  });
  b = makeFrameHandler("b", [&] { log += "b"; });
  set.add(a), set.add(b);
  set.run();
  EXPECT_EQ(log, "a");
  set.run();
  // The second pass adds "ac": c joined after the first, and adding it again from a has no effect.
  EXPECT_EQ(log, "aac");
}

TEST(FrameSet, AHandlerCanRemoveItselfAndBeAddedBackInOrder) {
  FrameSet set;
  std::string log;
  FrameHandler a, b;
  a = makeFrameHandler("a", [&] {
    log += "a";
    set.remove(a);
  });
  b = makeFrameHandler("b", [&] { log += "b"; });
  set.add(a), set.add(b);
  set.run();  // "ab": the rest of the pass still runs
  // Taken out so that both go back in order; left in place, b would run before a and the log would
  // end "ba".
  set.remove(b);
  set.add(a), set.add(b);
  set.run();
  EXPECT_EQ(log, "abab");
}

TEST(Timers, OneShotRepeatingAndCancelOnTheFrameClock) {
  Clock clock;
  Timers timers(clock);
  int once = 0, every = 0;
  timers.after(100, [&] { ++once; });
  TimerId rep = timers.every(150, [&] { ++every; });
  auto advance = [&](int frames) {
    for (int i = 0; i < frames; ++i) clock.tick(), timers.update();
  };
  advance(5);  // 83 ms
  EXPECT_EQ(once, 0);
  advance(1);  // 100 ms
  EXPECT_EQ(once, 1);
  advance(3);  // 150 ms: nine frames make exactly one period
  EXPECT_EQ(every, 1);
  // With the nine frames before, 900 frames or 15000 ms: exactly 100 periods of 150 ms.
  advance(9 * 99);
  EXPECT_EQ(every, 100);  // no drift over a hundred periods
  timers.cancel(rep);
  advance(30);
  EXPECT_EQ(every, 100);
  EXPECT_EQ(once, 1);
}

TEST(Tweens, ReachTheTargetExactlyAtTheEndAndCanBeCancelled) {
  Clock clock;
  Tweens tweens(clock);
  auto obj = newRect(100, 480, 10, 10);
  bool done = false;
  tweens.to(obj, {.x = 150, .y = 250}, 1000, Easing::Linear, [&] { done = true; });
  for (int i = 0; i < 30; ++i) clock.tick(), tweens.update();
  // Half the time, half the way: 100 + 50 * 0.5. The end value below is compared exactly, since
  // the target must be hit without rounding error.
  EXPECT_NEAR(obj->x(), 125, 1e-9);
  for (int i = 0; i < 30; ++i) clock.tick(), tweens.update();
  EXPECT_EQ(obj->x(), 150);
  EXPECT_EQ(obj->y(), 250);
  EXPECT_TRUE(done);

  obj->setScale(1.1);
  TweenId id = tweens.to(obj, {.xScale = 1, .yScale = 1}, 1000, Easing::OutBounce);
  clock.tick(), tweens.update();
  tweens.cancel(id);
  // Cancelling leaves the scale where one frame had brought it, neither back at 1.1 nor on to 1.
  double s = obj->xScale();
  for (int i = 0; i < 60; ++i) clock.tick(), tweens.update();
  EXPECT_EQ(obj->xScale(), s);
}

TEST(Tweens, BounceOutStartsAtZeroEndsAtOneAndStaysInRange) {
  EXPECT_EQ(ease(Easing::OutBounce, 0), 0);
  EXPECT_NEAR(ease(Easing::OutBounce, 1), 1, 1e-12);
  for (int i = 0; i <= 100; ++i) {
    double v = ease(Easing::OutBounce, i / 100.0);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1 + 1e-12);
  }
}

}  // namespace
}  // namespace eng
