/*
 * Sends key-down and key-up events through the harness's engine and checks the outcome by the
 * pictures shown and the names in the current scene's frame set. In the flight scene space and
 * escape act at once or within a frame; on the menu they leave the scene as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "harness.h"

namespace skarvel {
namespace {

bool inSet(test::Harness& h, const std::string& name) {
  auto names = h.engine().scenes.current()->frames.names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Keyboard, SpaceIsAFingerOnGoAndTheFlyButtonEscapePauses) {
  test::Harness h({.startScene = "world_1", .settingsFile = {{"RateAppInAppStore", true}}});
  h.waitMs(1000);
  h.engine().key("space", true);
  EXPECT_TRUE(h.image("pause.png")->shown());  // GO acted at the key's touch-down
  h.frames(1);
  EXPECT_TRUE(inSet(h, "mainCheck"));
  EXPECT_TRUE(inSet(h, "thrust"));
  h.engine().key("space", false);
  h.frames(1);
  EXPECT_FALSE(inSet(h, "thrust"));
  // No frame runs between this press and the checks below, so escape has to act inside the key
  // call itself.
  h.engine().key("escape", true);
  EXPECT_TRUE(h.image("go.png")->shown());
  EXPECT_FALSE(inSet(h, "mainCheck"));
}

TEST(Keyboard, KeysDoNothingOnTheFrontEndScreens) {
  test::Harness h;
  h.engine().key("space", true);
  h.engine().key("space", false);
  h.engine().key("escape", true);
  h.frames(2);
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_TRUE(h.alert().is_null());
}

}  // namespace
}  // namespace skarvel
