// Every key of the record with values a broken or hostile file could hold, through every screen and a
// flight: nothing may abort, and under the sanitizer builds nothing may be undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {
namespace {

using nlohmann::json;

std::vector<json> hostileValues() {
  return {
      true,
      nullptr,
      json::array({1}),
      json::object({{"a", 1}}),
      "text",
      1e308,
      -1e308,
      json(9223372036854775808ULL),  // 2^63
      json(std::numeric_limits<std::int64_t>::min()),
      json(std::numeric_limits<std::uint64_t>::max()),
      -1,
      0.5,
      "nan",
      "1e30",
      "-1e308",
      "/etc/passwd",
      "../../../../etc/passwd",
      std::string(200000, '9'),
  };
}

void goTo(Harness& h, const std::string& scene) {
  h.engine().runHandler([&] { h.engine().scenes.gotoScene(scene); });
  h.frames(2);
}

void answerAlerts(Harness& h) {
  for (int i = 0; i < 3 && !h.alert().is_null(); ++i) {
    h.answerAlert(1);
    h.frames(1);
  }
}

// Presses every control of the screen once, coming back to it after each press that left it.
void pressEverything(Harness& h, const std::string& scene) {
  goTo(h, scene);
  std::vector<eng::Vec2> points;
  for (eng::DisplayObject* o : h.all())
    if (o->shown() && o->hasTouchHandler()) points.push_back(o->screenCentre());
  for (eng::Vec2 p : points) {
    if (h.scene() != scene) goTo(h, scene);
    h.tap(p.x, p.y);
    h.frames(2);
    answerAlerts(h);
  }
}

eng::DisplayObject* tagged(Harness& h, const std::string& tag) {
  for (eng::DisplayObject* o : h.all())
    if (o->myName == tag) return o;
  return nullptr;
}

// GO, a shot, every pickup on the jet, the special rockets, then the fall into the floor and game over.
void fly(Harness& h, const std::string& world) {
  goTo(h, world);
  ASSERT_EQ(h.scene(), world);
  h.waitMs(1100);
  h.tap(740, 420);  // GO
  h.frames(5);
  h.touch(eng::TouchPhase::Began, 56, 420, 7);  // the gun
  h.touch(eng::TouchPhase::Ended, 56, 420, 7);
  h.frames(5);
  for (const char* file :
       {"coin_50.png", "coin_100.png", "coin_500.png", "rocket_two.png", "e_ball0.png", "fuel_gallon.png"}) {
    eng::DisplayObject* jet = tagged(h, "jet");
    eng::DisplayObject* pickup = h.image(file);
    if (jet == nullptr || pickup == nullptr) continue;
    for (int i = 0; i < 3; ++i) {
      pickup->setPosition(jet->x(), jet->y());
      h.frames(1);
    }
  }
  for (int i = 0; i < 3; ++i) {
    h.touch(eng::TouchPhase::Began, 56, 420, 7);
    h.touch(eng::TouchPhase::Ended, 56, 420, 7);
    h.frames(10);
  }
  h.frames(900);  // falls, crashes, and the game-over panel comes 3 s later
  answerAlerts(h);
}

class HostileSettings : public ::testing::TestWithParam<const char*> {};

TEST_P(HostileSettings, NoValueStopsTheGame) {
  const std::string key = GetParam();
  for (const json& value : hostileValues()) {
    SCOPED_TRACE(key + " = " + value.dump().substr(0, 40));
    json file = json::parse(settings::defaultRecord().json().dump());
    file[key] = value;
    HarnessOptions opts;
    opts.settingsFile = file;
    Harness h(opts);
    ASSERT_EQ(h.scene(), "menu");
    for (const char* scene :
         {"menu", "upgrade_items", "terrain", "speed", "buy_gold", "watch_video", "more", "custom_design"})
      pressEverything(h, scene);
    goTo(h, "please_wait");
    h.waitMs(1100);  // opens whatever `world` names, or stays
    fly(h, "world_1");
    fly(h, "world_8");
    // Whatever was shown, every number in the tree is finite.
    for (eng::DisplayObject* o : h.all()) {
      ASSERT_TRUE(std::isfinite(o->x()) && std::isfinite(o->y()) && std::isfinite(o->xScale())) << key;
    }
  }
}

std::vector<const char*> allKeys() {
  std::vector<const char*> keys;
  for (const settings::DefaultEntry& e : settings::defaultEntries()) keys.push_back(e.key.data());
  return keys;
}

INSTANTIATE_TEST_SUITE_P(EveryKey, HostileSettings, ::testing::ValuesIn(allKeys()),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace skarvel::test
