#include <gtest/gtest.h>

#include "fixtures.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// A control that changes scene as the touch begins must not hand the rest of that touch to whatever the
// next screen has under the finger.
TEST(SceneChange, TheRestOfATouchDoesNotReachTheNextScreen) {
  struct Case {
    const char* from;
    const char* control;
    const char* to;
  };
  // The flight menu button lies over the speed screen's back button; the designer's play button over its
  // music toggle.
  const Case cases[] = {
      {"world_1", "menu_btn.png", "speed"},
      {"custom_design", "color_play.png", "speed"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.from);
    // Rated already, so no rate prompt comes up over the flight.
    auto h = openAt(c.from, {{"world", "world_1"}, {"RateAppInAppStore", true}});
    if (std::string(c.from) == "custom_design") {
      eng::Vec2 s = h->image("color_save.png")->screenCentre();
      h->tap(s.x, s.y);
      h->frames(1);
    }
    h->waitMs(1100);
    ASSERT_TRUE(shown(*h, c.control));
    eng::Vec2 p = h->image(c.control)->screenCentre();
    h->touch(TouchPhase::Began, p.x, p.y);
    h->frames(1);
    ASSERT_EQ(h->scene(), c.to);
    h->touch(TouchPhase::Moved, p.x, p.y);
    h->touch(TouchPhase::Ended, p.x, p.y);
    h->frames(1);
    EXPECT_EQ(h->scene(), c.to);
    EXPECT_TRUE(h->settings().isTrue("musicOn"));
    EXPECT_TRUE(h->settings().isTrue("soundOn"));
    // The next screen still takes the next touch.
    eng::Vec2 m = h->image("music_on.png")->screenCentre();
    h->tap(m.x, m.y);
    EXPECT_TRUE(h->settings().isFalse("musicOn"));
  }
}

}  // namespace
}  // namespace skarvel::test
