
#include "app/desktop_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel {
namespace {

// One step of play: a key going down or up, or a finger on the centre of the control with this id.
struct Step {
  std::string key;  // empty: wait `frames`
  bool down = true;
  std::string control;
  int frames = 0;
};

struct Played {
  nlohmann::json dump;
  std::vector<std::string> handlers;
};

// Plays the steps once by keys and once by fingers (a finger of its own for each control) in two games of
// the same seed; each key must give exactly what its finger gives.
void expectKeysPlayAsFingers(const std::string& scene, const nlohmann::json& settings,
                             const std::vector<Step>& steps) {
  auto play = [&](bool keys) {
    test::Harness h({.startScene = scene, .settingsFile = settings});
    h.waitMs(1100);
    std::map<std::string, std::pair<eng::Vec2, int>> fingers;
    int nextFinger = 2;
    for (auto& s : steps) {
      if (s.key.empty()) {
        h.frames(s.frames);
      } else if (keys) {
        h.engine().key(s.key, s.down);
      } else if (s.down) {
        eng::DisplayObject* o = eng::findControl(*h.engine().stage, s.control);
        if (!o) continue;  // a hidden control: the finger finds nothing to press
        fingers[s.key] = {o->screenCentre(), nextFinger++};
        h.touch(eng::TouchPhase::Began, fingers[s.key].first.x, fingers[s.key].first.y,
                fingers[s.key].second);
      } else if (auto it = fingers.find(s.key); it != fingers.end()) {
        h.touch(eng::TouchPhase::Ended, it->second.first.x, it->second.first.y, it->second.second);
        fingers.erase(it);
      }
    }
    return Played{h.dump(), h.engine().scenes.current()->frames.names()};
  };
  Played byKeys = play(true), byFingers = play(false);
  EXPECT_EQ(byKeys.dump, byFingers.dump);
  EXPECT_EQ(byKeys.handlers, byFingers.handlers);
}

const nlohmann::json kNoRatePrompt = {{"RateAppInAppStore", true}};

TEST(DesktopControls, FlightKeysAreFingersOnGoFlyGunAndPause) {
  // Space presses GO and holds the fly button beneath; X held with it fires; P pauses, Enter resumes.
  expectKeysPlayAsFingers("world_1", kNoRatePrompt,
                          {{"space", true, "control.go"},
                           {"", true, "", 20},
                           {"x", true, "control.gun"},
                           {"", true, "", 10},
                           {"x", false, "control.gun"},
                           {"", true, "", 10},
                           {"space", false, "control.go"},
                           {"p", true, "control.pause"},
                           {"p", false, "control.pause"},
                           {"", true, "", 5},
                           {"return", true, "control.go"},
                           {"return", false, "control.go"},
                           {"", true, "", 30}});
}

TEST(DesktopControls, EveryControlTheKeysNameIsMadeOnSomeScreen) {
  std::set<std::string> made;
  for (const char* scene :
       {"menu", "upgrade_items", "terrain", "speed", "buy_gold", "world_1", "custom_design"}) {
    test::Harness h({.startScene = scene, .settingsFile = kNoRatePrompt});
    h.waitMs(1100);
    // A control counts for its id and every row above it ("control.jet.1", "control.jet").
    auto collect = [&] {
      for (auto* o : h.all())
        for (std::string id = o->control; !id.empty();) {
          made.insert(id);
          size_t dot = id.rfind('.');
          id = dot == std::string::npos ? "" : id.substr(0, dot);
        }
    };
    collect();
    // What opens over the screen: the colour chooser, the designer's palette, the leaderboard view.
    for (const char* opener : {"control.chooser.open", "control.designer.palette", "control.leaderboard"})
      if (h.tapControl(opener)) {
        h.frames(1);
        collect();
      }
  }
  eng::Bindings b;
  bindDesktopControls(b);
  // The panels that end a flight are made at its end; the run's endings table holds them.
  for (auto& id : b.controlIds()) {
    if (id.rfind("control.over.", 0) == 0 || id.rfind("control.complete.", 0) == 0) continue;
    EXPECT_TRUE(made.count(id)) << id;
  }
}

TEST(DesktopControls, FlyAndGunHeldTogetherFromTheKeyboard) {
  test::Harness h({.startScene = "world_1", .settingsFile = kNoRatePrompt});
  h.waitMs(1100);
  h.engine().key("x", true);  // the gun is hidden before GO: nothing
  h.engine().key("x", false);
  EXPECT_TRUE(h.image("go.png")->shown());
  h.engine().key("space", true);
  h.frames(2);
  h.engine().key("left_ctrl", true);
  h.frames(2);
  auto names = h.engine().scenes.current()->frames.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "thrust"), names.end());
  EXPECT_EQ(h.image("gun_btn.png")->xScale(), 1.1);  // held down
  EXPECT_EQ(h.image("flyBtn.png")->xScale(), 1.1);
  h.engine().key("left_ctrl", false);
  h.engine().key("space", false);
  h.frames(1);
  names = h.engine().scenes.current()->frames.names();
  EXPECT_EQ(std::find(names.begin(), names.end(), "thrust"), names.end());
  EXPECT_EQ(h.image("gun_btn.png")->xScale(), 1);
  EXPECT_FALSE(h.images("rocket_one.png").empty());  // fired on release
}

TEST(DesktopControls, PickerStepsByLeftAndRightAndEnterPressesNextOrBuy) {
  test::Harness h;
  auto press = [&](const char* k) {
    h.engine().key(k, true);
    h.engine().key(k, false);
  };
  press("right");  // nothing chosen: the first tile, the custom world
  EXPECT_EQ(h.image("terrain_8.png")->xScale(), 1);
  press("right");
  press("right");  // jet 2, locked: the buy button
  EXPECT_EQ(h.image("plane_2L.png")->xScale(), 1);
  EXPECT_TRUE(h.image("buy_btn.png")->shown());
  EXPECT_FALSE(h.image("next_btn.png")->shown());
  for (int i = 0; i < 5; ++i) press("right");  // stops at jet 5, scrolled into view
  eng::Vec2 c = h.image("plane_5L.png")->screenCentre();
  EXPECT_GT(c.x, 0);
  EXPECT_LT(c.x, 800);
  // Enter presses the buy button; Escape answers the last button, "NO".
  press("return");
  EXPECT_EQ(h.alert()["title"], "MINI JET");
  press("escape");
  EXPECT_TRUE(h.alert().is_null());
  // A finger picks jet 1; Left goes on from there to the custom world, and Enter leads to the designer.
  for (int i = 0; i < 4; ++i) press("left");
  EXPECT_EQ(h.image("plane_1.png")->xScale(), 1);
  press("left");
  press("return");
  EXPECT_EQ(h.scene(), "custom_design");
}

TEST(DesktopControls, AlertsTakeEnterAndEscapeAndTheScreenKeysTheirControls) {
  test::Harness h;  // 1000 coins, short of any locked jet
  auto press = [&](const char* k) {
    h.engine().key(k, true);
    h.engine().key(k, false);
  };
  for (int i = 0; i < 3; ++i) press("right");  // jet 2, locked
  press("return");
  ASSERT_EQ(h.alert()["title"], "AIR FORCE");
  press("return");  // "YES", with too few coins
  ASSERT_EQ(h.alert()["title"], "NOT ENOUGH COINS");
  press("m");  // the alert takes no screen key
  EXPECT_TRUE(h.settings().isTrue("musicOn"));
  press("escape");  // "OK": Escape says no, and stays
  EXPECT_EQ(h.scene(), "menu");
  EXPECT_TRUE(h.alert().is_null());
  press("return");  // the jet again, and "YES"
  press("return");
  ASSERT_EQ(h.alert()["title"], "NOT ENOUGH COINS");
  press("2");  // "BUY COINS"
  EXPECT_EQ(h.scene(), "buy_gold");
  press("m");
  press("s");
  EXPECT_EQ(h.fileSettings()["musicOn"], false);
  EXPECT_EQ(h.fileSettings()["soundOn"], false);
  press("escape");  // the back button
  EXPECT_EQ(h.scene(), "menu");
  press("escape");  // the jet screen has no back control
  EXPECT_EQ(h.scene(), "menu");
}

// Escape presses the answer each alert names as its no: nothing is bought, paid, opened, rated or left for.
TEST(DesktopControls, EscapeDeclinesEveryAlert) {
  struct Case {
    const char* title;
    const char* scene;
    nlohmann::json settings;
    uint64_t seed;
    std::function<void(test::Harness&)> open;  // null: the alert shows as the scene is built
  };
  auto keys = [](std::vector<const char*> ks) {
    return [ks](test::Harness& h) {
      for (const char* k : ks) h.engine().key(k, true), h.engine().key(k, false);
    };
  };
  auto taps = [](std::vector<const char*> pictures) {
    return [pictures](test::Harness& h) {
      h.frames(3);  // the leaderboard starts with the application
      for (const char* p : pictures) h.tapImage(p);
    };
  };
  const Case cases[] = {
      {"Rate Skarvel?", "world_1", {{"RateAppInAppStore", false}}, 1, nullptr},
      {"AIR FORCE", "menu", {}, 1, keys({"right", "right", "right", "return"})},
      {"NOT ENOUGH COINS", "menu", {}, 1, keys({"right", "right", "right", "return", "return"})},
      {"UNLOCK SPEED",
       "speed",
       {{"speedThree", "speed_3L.png"}, {"world", "world_7"}},
       1,
       taps({"speed_3L.png", "buy_btn.png"})},
      {"FUEL", "upgrade_items", {}, 1, taps({"inapp_gas.png", "upgrade_btn.png"})},
      {"Like Us", "buy_gold", {}, 1, taps({"gold_facebook.png"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto file = nlohmann::json::parse(settings::defaultRecord().json().dump());
    file["RateAppInAppStore"] = true;
    for (auto& [k, v] : c.settings.items()) file[k] = v;
    test::Harness h({.startScene = c.scene, .seed = c.seed, .settingsFile = file});
    if (c.open) c.open(h);
    ASSERT_EQ(h.alert()["title"], c.title);
    auto before = h.fileSettings();
    h.engine().key("escape", true);
    h.engine().key("escape", false);
    h.frames(2);
    EXPECT_TRUE(h.alert().is_null());
    EXPECT_EQ(h.scene(), c.scene);
    EXPECT_EQ(h.fileSettings(), before);
    EXPECT_TRUE(h.engine().log.urls.empty());
    EXPECT_TRUE(h.engine().log.popups.empty());
  }
}

bool showing(test::Harness& h, const std::string& picture) {
  for (auto* o : h.images(picture))
    if (o->shown()) return true;
  return false;
}

eng::DisplayObject* named(test::Harness& h, const std::string& name) {
  for (auto* o : h.all())
    if (o->name == name && o->shown()) return o;
  return nullptr;
}

// A player with only a keyboard, or only a pad, goes the whole road: the scripts hold keys and waits, and
// no touch at all.
TEST(DesktopControls, KeysAloneAndPadButtonsAloneGoTheWholeRoad) {
  for (const char* name : {"keyboard_road.txt", "pad_road.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream in(std::filesystem::path(SKARVEL_ROADS_DIR) / name);
    ASSERT_TRUE(in) << "no script";
    test::Harness h({.settingsFile = kNoRatePrompt});
    std::string line;
    int expectations = 0, lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      std::istringstream words(line);
      std::string a, b, c;
      words >> a >> b >> c;
      if (a == "key") {
        h.engine().key(c, b == "down");
      } else if (a == "wait") {
        h.waitMs(std::stod(b));
      } else if (a == "frames") {
        h.frames(std::stoi(b));
      } else if (a == "#" && b == "expect") {
        ++expectations;
        ASSERT_EQ(h.scene(), c) << "line " << lineNo;
        std::string picture;
        if (words >> picture) {
          ASSERT_TRUE(showing(h, picture)) << picture << " not shown at line " << lineNo;
        }
      } else {
        ASSERT_TRUE(a.empty() || a == "#") << "line " << lineNo << " is no key, wait or frames: " << line;
      }
    }
    EXPECT_GE(expectations, 14);
  }
}

// The panels that end a flight take only a press that begins once they show: a key held from the flight
// comes up where it went down and presses nothing of the panel.
TEST(DesktopControls, AKeyHeldFromTheFlightPressesNothingOfItsPanel) {
  for (const char* key : {"space", "return", "pad_a"}) {
    SCOPED_TRACE(key);
    test::Harness h({.startScene = "world_1", .settingsFile = kNoRatePrompt});
    h.waitMs(1100);
    h.engine().key("p", true);  // GO
    h.engine().key("p", false);
    h.engine().key(key, true);  // the fly button held, or the gun
    for (int i = 0; i < 1800 && !showing(h, "replay_level_btn.png"); ++i) h.frames(1);
    ASSERT_TRUE(showing(h, "replay_level_btn.png")) << "no game over";
    h.engine().key(key, false);
    h.frames(2);
    EXPECT_EQ(h.scene(), "world_1");
    // A fresh press does.
    h.engine().key(key, true);
    h.engine().key(key, false);
    h.frames(2);
    EXPECT_EQ(h.scene(), "please_wait");
  }
}

// Paused, Escape leaves by the flight's menu button (to the speed screen); flying, it pauses.
TEST(DesktopControls, EscapePausesAFlightAndLeavesItOncePaused) {
  test::Harness h({.startScene = "world_1", .settingsFile = kNoRatePrompt});
  auto press = [&](const char* k) {
    h.engine().key(k, true);
    h.engine().key(k, false);
  };
  h.waitMs(1100);
  press("p");
  ASSERT_TRUE(showing(h, "pause.png"));
  press("escape");
  EXPECT_TRUE(showing(h, "menu_btn.png"));
  EXPECT_EQ(h.scene(), "world_1");
  press("escape");
  EXPECT_EQ(h.scene(), "speed");
}

// The colour chooser and the designer by keys: C opens, M mixes, a number picks that swatch.
TEST(DesktopControls, TheChooserAndTheDesignerTakeTheirKeys) {
  auto press = [](test::Harness& h, const char* k) {
    h.engine().key(k, true);
    h.engine().key(k, false);
  };
  auto fillOf = [](eng::DisplayObject* o) {
    auto& c = static_cast<eng::Rect*>(o)->fill;
    return std::vector<int>{c.r, c.g, c.b};
  };
  {
    test::Harness h({.startScene = "world_1", .settingsFile = kNoRatePrompt});
    h.waitMs(1100);
    press(h, "c");
    ASSERT_TRUE(named(h, swatchName(3)));
    auto before = fillOf(named(h, swatchName(3)));
    press(h, "m");
    auto mixed = fillOf(named(h, swatchName(3)));
    EXPECT_NE(mixed, before);
    press(h, "3");
    EXPECT_EQ(named(h, swatchName(3)), nullptr);  // closed by the pick
    auto file = h.fileSettings();
    EXPECT_EQ((std::vector<int>{file["ColorR"], file["ColorG"], file["ColorB"]}), mixed);
  }
  {
    test::Harness h({.startScene = "custom_design", .settingsFile = kNoRatePrompt});
    h.frames(1);
    press(h, "c");
    ASSERT_TRUE(named(h, swatchName(1)));
    auto canvas = fillOf(named(h, swatchName(1)));  // a canvas swatch
    press(h, "1");
    EXPECT_EQ(named(h, swatchName(1)), nullptr);
    auto file = h.fileSettings();
    EXPECT_EQ((std::vector<int>{file["Color_C_R"], file["Color_C_G"], file["Color_C_B"]}), canvas);
    press(h, "c");
    press(h, "escape");  // the palette's close button
    EXPECT_EQ(named(h, swatchName(1)), nullptr);
    press(h, "s");
    EXPECT_TRUE(h.engine().fileExists("customJet.png"));
    EXPECT_TRUE(showing(h, "color_play.png"));
  }
}

TEST(DesktopControls, TheKeyLegendShowsOnlyWithAKeyboardAndGoesWithTheIntro) {
  test::Harness h({.startScene = "world_1", .settingsFile = kNoRatePrompt});
  EXPECT_EQ(h.text(kFlightKeyLegend), nullptr);  // the harness has no keyboard, as a phone has none
  h.engine().keyboard = true;
  for (const char* scene : {"menu", "world_1"}) {
    h.engine().scenes.gotoScene(scene);
    h.engine().scenes.applyPending();
    const char* legend = std::string(scene) == "menu" ? kMenuKeyLegend : kFlightKeyLegend;
    ASSERT_NE(h.text(legend), nullptr) << scene;
    EXPECT_TRUE(h.text(legend)->shown());
  }
  h.waitMs(1100);
  h.engine().key("space", true);
  EXPECT_FALSE(h.text(kFlightKeyLegend)->shown());
  EXPECT_FALSE(h.image("intro.png")->shown());
}

}  // namespace
}  // namespace skarvel
