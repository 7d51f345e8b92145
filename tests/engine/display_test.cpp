/*
 * Checks how display objects answer questions about geometry, visibility, stacking and sprite
 * timing, with no renderer involved. Trees are built from groups and rects, changed through
 * setters and asked again, so the answers must follow the current state and not the one they were
 * built with.
 */
#include <gtest/gtest.h>

#include "engine/display/display_object.h"

namespace eng {
namespace {

GroupPtr rootGroup() {
  auto g = newGroup();
  g->isRoot = true;
  return g;
}

TEST(Display, HitTestFollowsAnchorRotationAndScale) {
  auto root = rootGroup();
  auto r = newRect(100, 100, 40, 10);  // centred: x 80..120, y 95..105
  root->insert(r);
  struct Case {
    double x, y;
    bool hit;
  } plain[] = {{81, 100, true}, {119, 104, true}, {100, 90, false}, {125, 100, false}};
  for (auto c : plain) EXPECT_EQ(r->hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;

  r->setRotation(90);  // now tall: x 95..105, y 80..120
  EXPECT_TRUE(r->hitTest(100, 85));
  EXPECT_FALSE(r->hitTest(115, 100));

  r->setRotation(0);
  r->setScale(2, 1);  // x 60..140
  EXPECT_TRUE(r->hitTest(65, 100));

  r->setScale(1, 1);
  r->setAnchor(0, 0);  // top-left at (100, 100)
  EXPECT_TRUE(r->hitTest(139, 109));
  EXPECT_FALSE(r->hitTest(90, 100));
}

TEST(Display, LeftAnchoredBarKeepsItsLeftEdgeWhileScaling) {
  auto bar = newRect(40, 85, 100, 11);
  bar->setAnchor(0, 0);
  bar->setXScale(0.5);
  EXPECT_DOUBLE_EQ(bar->screenCentre().x, 40 + 25);
  // 1% of 100 is 1 unit wide, so the centre sits half a unit right of the fixed edge at 40.
  bar->setXScale(0.01);
  EXPECT_NEAR(bar->screenCentre().x, 40.5, 1e-9);
}

TEST(Display, ShownNeedsEveryParentAndTheRoot) {
  auto root = rootGroup();
  auto g = newGroup();
  auto r = newRect(0, 0, 10, 10);
  g->insert(r);
  EXPECT_FALSE(r->shown());  // not attached to the stage
  root->insert(g);
  EXPECT_TRUE(r->shown());
  g->hide();
  EXPECT_FALSE(r->shown());
  EXPECT_TRUE(r->isVisible());
}

TEST(Display, StackingInsertFrontAndRemove) {
  auto g = newGroup();
  auto a = newRect(0, 0, 1, 1), b = newRect(0, 0, 1, 1), c = newRect(0, 0, 1, 1);
  g->insert(a), g->insert(b), g->insert(c);
  a->toFront();
  EXPECT_EQ(g->children().back(), a);
  b->removeSelf();
  ASSERT_EQ(g->numChildren(), 2u);
  // toFront made the order b, c, a; without b, c comes first.
  EXPECT_EQ(g->children()[0], c);
  auto other = newGroup();
  other->insert(c);  // moving keeps one parent
  EXPECT_EQ(g->numChildren(), 1u);
  EXPECT_EQ(c->parent(), other.get());
}

TEST(Display, SpriteSequencesLoopOrStopOnTheLastFrame) {
  Sprite s("sheet.png", 10, 10, 10, {{"loop", 1, 4, 400, 0}, {"once", 1, 10, 1000, 1}});
  s.setSequence("loop");
  s.play();
  s.advance(0);  // anchors the run
  s.advance(250);
  // Four frames in 400 ms give 100 ms a frame: 250 ms falls in the third, and 450 ms is 50 ms into
  // the second pass, back on frame 1.
  EXPECT_EQ(s.frame(), 3);
  s.advance(450);
  EXPECT_EQ(s.frame(), 1);
  s.setSequence("once");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  // The first advance after play() anchors the new run at 1000; by 5000, 4000 ms have gone, past
  // the single 1000 ms pass.
  s.advance(1000);
  s.advance(5000);
  EXPECT_EQ(s.frame(), 10);
  EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace eng
