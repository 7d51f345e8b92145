/*
 * Sends touches straight into a TouchInput over a small display tree and compares the order in
 * which handlers answer. Rectangles are centred on the point given, and those inserted later lie
 * on top. Focus and held touches live in the input object, which is new for each case, so within a
 * case the order of the dispatches matters.
 */
#include <gtest/gtest.h>

#include "engine/input/touch_input.h"

namespace eng {
namespace {

struct TouchFixture : ::testing::Test {
  GroupPtr root = newGroup();
  TouchInput input;
  std::vector<std::string> got;
  void SetUp() override { root->isRoot = true; }
  std::shared_ptr<Rect> button(const std::string& name, double x, double y, double w = 100, double h = 60) {
    auto r = newRect(x, y, w, h);
    // The name is captured by value, as the handler outlives the argument it came from.
    r->setTouchHandler([this, name](const TouchEvent& e) { got.push_back(name + ":" + phaseName(e.phase)); });
    root->insert(r);
    return r;
  }
};

TEST_F(TouchFixture, EveryObjectUnderThePointGetsItTopmostFirst) {
  button("below", 100, 100);
  button("above", 100, 100);
  button("elsewhere", 400, 400);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"above:began", "below:began"}));
}

TEST_F(TouchFixture, HiddenObjectsAndObjectsInHiddenGroupsTakeNone) {
  auto hidden = button("hidden", 100, 100);
  hidden->hide();
  auto g = newGroup();
  auto inner = newRect(100, 100, 50, 50);
  inner->setTouchHandler([this](const TouchEvent&) { got.push_back("inner"); });
  g->insert(inner);
  // The inner rectangle itself is still visible; a hidden parent is enough to keep touches from
  // it.
  g->hide();
  root->insert(g);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  EXPECT_TRUE(got.empty());
}

TEST_F(TouchFixture, AHandlerThatHidesAnObjectBelowKeepsItFromTheSameEvent) {
  auto below = button("below", 100, 100);
  auto top = newRect(100, 100, 100, 60);
  // The lower object was visible when the touch arrived, so visibility has to count at its own
  // turn, after the handlers above it have run.
  top->setTouchHandler([&](const TouchEvent&) {
    got.push_back("top");
    below->hide();
  });
  root->insert(top);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  EXPECT_EQ(got, std::vector<std::string>{"top"});
}

TEST_F(TouchFixture, FocusSendsTheTouchToItsHolderUntilItEnds) {
  auto a = button("a", 100, 100);
  button("b", 400, 100);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  // Focus is tied to touch id 1. The next two events lie over b, yet go to a alone.
  input.setFocus(a.get(), 1);
  input.dispatch(*root, TouchPhase::Moved, 400, 100, 1);
  input.dispatch(*root, TouchPhase::Ended, 400, 100, 1);
  // The end released the focus, so the same point now reaches b.
  input.dispatch(*root, TouchPhase::Began, 400, 100, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began", "a:moved", "a:ended", "b:began"}));
}

TEST_F(TouchFixture, MultitouchOffDeliversOneTouchAtATime) {
  button("a", 100, 100);
  button("b", 400, 100);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  input.dispatch(*root, TouchPhase::Began, 400, 100, 2);  // dropped
  input.dispatch(*root, TouchPhase::Ended, 400, 100, 2);  // dropped
  // Touch 1 is lifted before multitouch goes on, so the second half starts with none held.
  input.dispatch(*root, TouchPhase::Ended, 100, 100, 1);
  input.setMultitouch(true);
  input.dispatch(*root, TouchPhase::Began, 100, 100, 1);
  input.dispatch(*root, TouchPhase::Began, 400, 100, 2);
  EXPECT_EQ(got, (std::vector<std::string>{"a:began", "a:ended", "a:began", "b:began"}));
}

TEST_F(TouchFixture, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
  auto r = button("r", 200, 200, 100, 20);
  // Unturned it spans y 190 to 210; a quarter turn makes that 150 to 250, so the touch at y 160
  // lands on it.
  r->setRotation(90);
  input.dispatch(*root, TouchPhase::Began, 200, 160, 1);
  r->setRotation(0);
  r->setScale(0.5);
  input.dispatch(*root, TouchPhase::Began, 240, 200, 2);  // outside once halved
  EXPECT_EQ(got, std::vector<std::string>{"r:began"});
}

}  // namespace
}  // namespace eng
