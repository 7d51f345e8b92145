/*
 * Drives touches through TouchInput into a small tree to check how a pressable button scales, acts
 * and lets go, and how one-time end watches behave. The fixture stacks the button over one rect
 * and puts another beside it; their handlers log what reaches them, which shows that the button
 * does not claim the touch. A test calls press() before sending touches, and touch() keeps to y
 * 100, so x alone chooses what is hit.
 */
#include <gtest/gtest.h>

#include "engine/input/touch_input.h"
#include "engine/widgets/button.h"

namespace eng {
namespace {

struct PressFixture : ::testing::Test {
  GroupPtr root = newGroup();
  TouchInput input;
  int acted = 0;
  std::vector<std::string> beneath;  // what the objects under the button and beside it heard
  std::shared_ptr<Rect> button;
  void SetUp() override {
    root->isRoot = true;
    // Something under the button and something beside it, to show that no touch is claimed.
    for (auto [name, x] : {std::pair{"under", 100.0}, std::pair{"beside", 400.0}}) {
      auto r = newRect(x, 100, 100, 60);
      r->setTouchHandler([this, n = std::string(name)](const TouchEvent& e) {
        beneath.push_back(n + ":" + phaseName(e.phase));
      });
      root->insert(r);
    }
    // Inserted after the rect of the same place and size, so it lies above it.
    button = newRect(100, 100, 100, 60);
    root->insert(button);
  }
  void press(double rest = 1, double pressed = 0.9) {
    makePressable(
        *button, [this] { ++acted; }, rest, pressed);
  }
  void touch(TouchPhase p, double x, int id = 1) { input.dispatch(*root, p, x, 100, id); }
};

TEST_F(PressFixture, ATouchThatBeganOnTheButtonPutsItBackWhereverItEnds) {
  struct Case {
    const char* name;
    TouchPhase last;
    double where;  // x of the last event; 100 is on the button
    int acts;
  } cases[] = {
      {"ended on it", TouchPhase::Ended, 100, 1},
      {"ended elsewhere", TouchPhase::Ended, 400, 0},
      {"cancelled elsewhere", TouchPhase::Cancelled, 400, 0},
      {"cancelled on it", TouchPhase::Cancelled, 100, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    acted = 0;
    beneath.clear();
    // A resting scale other than 1 shows that letting go restores the given value, not simply 1.
    press(0.8, 0.85);
    touch(TouchPhase::Began, 100);
    EXPECT_DOUBLE_EQ(button->xScale(), 0.85);
    touch(TouchPhase::Moved, c.where);
    EXPECT_DOUBLE_EQ(button->xScale(), 0.85);  // a slide alone changes nothing
    touch(c.last, c.where);
    EXPECT_DOUBLE_EQ(button->xScale(), 0.8);
    EXPECT_DOUBLE_EQ(button->yScale(), 0.8);
    EXPECT_EQ(acted, c.acts);
    // The objects beneath heard the whole touch where it was.
    std::string at = c.where == 100 ? "under:" : "beside:";
    EXPECT_EQ(beneath.back(), at + phaseName(c.last));
    EXPECT_EQ(beneath.front(), "under:began");
  }
}

TEST_F(PressFixture, ATouchThatEndsOnTheButtonActsWhereverItBegan) {
  press();
  touch(TouchPhase::Began, 400);
  touch(TouchPhase::Ended, 100);
  EXPECT_EQ(acted, 1);
  EXPECT_DOUBLE_EQ(button->xScale(), 1);
}

TEST_F(PressFixture, WithTwoFingersOnItTheButtonStaysPressedUntilTheLastLetsGoElsewhere) {
  input.setMultitouch(true);
  press();
  touch(TouchPhase::Began, 100, 1);
  touch(TouchPhase::Began, 110, 2);
  // The first finger ends off the button, so nothing acts, and the second still holds the scale at
  // 0.9.
  touch(TouchPhase::Ended, 400, 1);
  EXPECT_DOUBLE_EQ(button->xScale(), 0.9);
  touch(TouchPhase::Cancelled, 400, 2);
  EXPECT_DOUBLE_EQ(button->xScale(), 1);
  EXPECT_EQ(acted, 0);
}

TEST_F(PressFixture, AButtonGoneBeforeTheTouchEndsIsLeftAlone) {
  press();
  touch(TouchPhase::Began, 100);
  button->removeSelf();
  // The tree's and the fixture's references are both gone before the touch ends, so handling the
  // end must not rely on the button being there.
  button.reset();
  touch(TouchPhase::Ended, 400);
  EXPECT_EQ(acted, 0);
}

TEST(TouchEnd, AWatchRunsOnceAfterTheLastEventAndAStaleOneGoesWithTheNextBegin) {
  GroupPtr root = newGroup();
  root->isRoot = true;
  TouchInput input;
  std::vector<std::string> got;
  auto r = newRect(100, 100, 100, 60);
  r->setTouchHandler(
      [&](const TouchEvent& e) { got.push_back(std::string("handler:") + phaseName(e.phase)); });
  root->insert(r);
  auto watch = [&] {
    input.onceEnded(1, *r, [&](const TouchEvent& e) {
      got.push_back(std::string("watch:") + phaseName(e.phase));
      EXPECT_EQ(e.target, r.get());
    });
  };
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  // Registered after the begin, since a begin with the same id cancels a waiting watch, as the
  // last part shows.
  watch();
  input.dispatch(*root, TouchPhase::Moved, 100, 100, 1);
  input.dispatch(*root, TouchPhase::Ended, 100, 100, 1);
  // A second touch with the same id finds no watch left: it ran once and was dropped.
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  input.dispatch(*root, TouchPhase::Ended, 100, 100, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"handler:began", "handler:moved", "handler:ended", "watch:ended",
                                           "handler:began", "handler:ended"}));

  // A touch whose end never came is over once its id begins again.
  got.clear();
  watch();
  // x 400 misses r, which spans 50..150, so no handler entry appears; the old watch hears a cancel
  // instead.
  input.dispatch(*root, TouchPhase::Began, 400, 100, 1);
  EXPECT_EQ(got, std::vector<std::string>{"watch:cancelled"});
}

}  // namespace
}  // namespace eng
