/*
 * Checks what the front-end screens have in common: title, coin counter, leaderboard, get-coins
 * and back buttons, banner, and the sound and music toggles. Each test opens its harnesses
 * straight on a scene with a prepared settings record, sends touches, then reads back picture
 * scales, what is shown, the current scene, the logged calls and the settings file. No harness is
 * shared between tests, so a switch flipped in one cannot leak into another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "fixtures.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// What one screen is expected to show. backTo does two jobs: it says whether the back button shows
// and which scene that button must lead to.
struct Frame {
  const char* scene;
  const char* title;
  bool leaderboard;
  const char* backTo;  // null: no back button
  bool getCoins;
  double bannerY;
};

const Frame kFrames[] = {
    {"menu", "SELECT JET", true, nullptr, true, 435},
    {"upgrade_items", "UPGRADE ITEMS", true, nullptr, false, 0},
    {"terrain", "SELECT WORLD", true, nullptr, true, 435},
    {"speed", "SELECT SPEED", true, nullptr, true, 435},
    {"buy_gold", "GET EXTRA COINS", true, "menu", false, 435},
    {"watch_video", "WATCH VIDEO", false, "buy_gold", false, 435},
    {"more", "ABOUT", true, "menu", false, 435},
};

TEST(Chrome, EveryScreenBuildsItsOwnFrame) {
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(f.scene);
    // A balance unlike the fresh record's 1000 proves that the counter reads the record.
    auto h = openAt(f.scene, {{"Coin", 4321}});
    auto* title = h->text(f.title);
    ASSERT_TRUE(title);
    EXPECT_DOUBLE_EQ(title->screenCentre().x, 400);
    EXPECT_DOUBLE_EQ(title->screenCentre().y, 39);
    EXPECT_EQ(title->fontSize(), 27);
    auto* counter = h->text("4321");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->fontSize(), 30);
    EXPECT_EQ(shown(*h, "leaderboard_btn.png"), f.leaderboard);
    EXPECT_EQ(shown(*h, "get_coins.png"), f.getCoins);
    EXPECT_EQ(shown(*h, "back_btn.png"), f.backTo != nullptr);
    EXPECT_EQ(h->engine().log.channel("banners").back()["y"], f.bannerY);

    // The background lies under everything, the four toggle images over everything.
    auto* view = h->engine().scenes.current()->view.get();
    // Images are gathered in the order the walk visits them, which the checks below take as back
    // to front; texts and shapes are left out.
    std::vector<eng::DisplayObject*> objs;
    eng::forEachObject(*view, [&](eng::DisplayObject& o) {
      if (o.kind() == eng::Kind::Image) objs.push_back(&o);
    });
    // One background and four toggles make five. The bound also keeps size() - 4 from wrapping
    // around in the loop below.
    ASSERT_GE(objs.size(), 5u);
    EXPECT_EQ(static_cast<eng::Image*>(objs.front())->file(), "bg_home.png");
    std::set<std::string> top;
    for (size_t i = objs.size() - 4; i < objs.size(); ++i)
      top.insert(static_cast<eng::Image*>(objs[i])->file());
    // Compared as a set, since the order among the four does not matter; a picture met twice would
    // shrink the set and fail.
    EXPECT_EQ(top, (std::set<std::string>{"sound_on.png", "sound_off.png", "music_on.png", "music_off.png"}));

    if (f.backTo) {
      h->tapControl("control.back");
      EXPECT_EQ(h->scene(), f.backTo);
      EXPECT_FALSE(h->text(f.title)) << "nothing of the old screen stays";
    }
  }
}

// The get-coins screen is pinned by the button's top edge (centre less half the height), the About
// screen by the button's centre.
TEST(Chrome, BackButtonSitsWhereItsScreenPutsIt) {
  auto coins = openAt("buy_gold");
  auto* back = coins->image("back_btn.png");
  EXPECT_DOUBLE_EQ(back->screenCentre().x, 400);
  EXPECT_DOUBLE_EQ(back->screenCentre().y - back->height() / 2, 360);
  auto about = openAt("more");
  EXPECT_DOUBLE_EQ(about->image("back_btn.png")->screenCentre().x, 700);
  EXPECT_DOUBLE_EQ(about->image("back_btn.png")->screenCentre().y, 370);
}

TEST(Chrome, ToggleShowsItsSwitchAndOneReleaseFlipsIt) {
  auto h = openAt("menu", {{"soundOn", true}, {"musicOn", false}});
  EXPECT_TRUE(shown(*h, "sound_on.png"));
  EXPECT_FALSE(shown(*h, "sound_off.png"));
  EXPECT_TRUE(shown(*h, "music_off.png"));
  EXPECT_FALSE(shown(*h, "music_on.png"));

  eng::Vec2 c = h->image("music_off.png")->screenCentre();
  h->touch(TouchPhase::Began, c.x, c.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "music_off.png"), 0.9);
  h->touch(TouchPhase::Ended, c.x, c.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "music_off.png"), 1);
  EXPECT_TRUE(shown(*h, "music_on.png"));
  EXPECT_FALSE(shown(*h, "music_off.png"));
  EXPECT_EQ(h->fileSettings()["musicOn"], true);

  // The next screen reads the switch afresh.
  h->tapControl("control.about");
  ASSERT_EQ(h->scene(), "more");
  EXPECT_TRUE(shown(*h, "music_on.png"));
  h->tapControl("control.sound");
  EXPECT_EQ(h->fileSettings()["soundOn"], false);
  h->tapControl("control.back");
  EXPECT_TRUE(shown(*h, "sound_off.png"));
  EXPECT_FALSE(shown(*h, "sound_on.png"));
}

// A switch that is neither true nor false has no picture, and a tap must not overwrite the stored
// value. The tap goes by coordinates, as there is no sound picture on show to aim at.
TEST(Chrome, SwitchHoldingNeitherTrueNorFalseShowsNeitherImage) {
  auto h = openAt("terrain", {{"soundOn", "yes"}});
  EXPECT_FALSE(shown(*h, "sound_on.png"));
  EXPECT_FALSE(shown(*h, "sound_off.png"));
  h->tap(757, 38);
  EXPECT_EQ(h->fileSettings()["soundOn"], "yes");
  EXPECT_TRUE(shown(*h, "music_on.png"));
}

// The leaderboard button grows while held and the get-coins button shrinks; both act on the
// release.
TEST(Chrome, PressFeedback) {
  auto h = openAt("terrain");
  h->frames(3);  // the game service starts with the application
  eng::Vec2 lb = h->image("leaderboard_btn.png")->screenCentre();
  h->touch(TouchPhase::Began, lb.x, lb.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "leaderboard_btn.png"), 1.1);
  h->touch(TouchPhase::Ended, lb.x, lb.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "leaderboard_btn.png"), 1);
  EXPECT_EQ(h->engine().log.channel("leaderboard").back()["call"], "showLeaderboards");
  h->engine().key("escape", true), h->engine().key("escape", false);
  h->frames(1);

  eng::Vec2 gc = h->image("get_coins.png")->screenCentre();
  h->touch(TouchPhase::Began, gc.x, gc.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "get_coins.png"), 0.9);
  // A slide of five units stays on the button, so the press is neither dropped nor acted on before
  // the release.
  h->touch(TouchPhase::Moved, gc.x + 5, gc.y);
  EXPECT_EQ(h->scene(), "terrain");
  h->touch(TouchPhase::Ended, gc.x + 5, gc.y);
  EXPECT_EQ(h->scene(), "buy_gold");
}

TEST(Chrome, APressThatSlidesOffAButtonPutsItBackAndDoesNothing) {
  for (const char* file : {"get_coins.png", "leaderboard_btn.png", "sound_on.png", "music_on.png"}) {
    SCOPED_TRACE(file);
    auto h = openAt("terrain", {{"soundOn", true}, {"musicOn", true}});
    h->frames(3);  // the game service starts with the application
    // Counted after the start-up frames, so that calls logged by then are not blamed on the slide.
    size_t calls = h->engine().log.channel("leaderboard").size();
    eng::Vec2 at = h->image(file)->screenCentre();
    h->drag(at.x, at.y, 400, 240);
    EXPECT_DOUBLE_EQ(scaleOf(*h, file), 1);
    h->frames(2);
    EXPECT_EQ(h->scene(), "terrain");
    EXPECT_TRUE(shown(*h, file));
    EXPECT_EQ(h->engine().log.channel("leaderboard").size(), calls);
    EXPECT_TRUE(h->fileSettings()["soundOn"].get<bool>());
    EXPECT_TRUE(h->fileSettings()["musicOn"].get<bool>());
  }
}

}  // namespace
}  // namespace skarvel::test
