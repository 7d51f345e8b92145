// A picture name from the settings file that names no picture of the game (a plain name, but no such file)
// draws the default record's picture instead, with one console line, wherever the record names a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {
namespace {

eng::DisplayObject* shownPicture(Harness& h, const std::string& file) {
  for (auto* o : h.images(file))
    if (o->shown()) return o;
  return nullptr;
}

TEST(PictureFallback, ANameOfNoPictureDrawsTheDefaultsPictureWithOneLine) {
  struct Case {
    std::string name, scene, key, stored;
    std::string drawn;  // the picture shown instead
    std::function<void(Harness&)> play;
  };
  std::vector<Case> cases;
  for (int w = 1; w <= 7; ++w)
    cases.push_back({"world " + std::to_string(w), "world_" + std::to_string(w), "Jet", "jet9.png",
                     "jet1.png", [](Harness& h) { h.frames(2); }});
  cases.push_back({"a rocket", "world_1", "RocketImage", "rocket9.png", "rocket_one.png", [](Harness& h) {
                     h.waitMs(1000);
                     h.tap(740, 420);
                     h.touch(eng::TouchPhase::Began, 56, 420, 7);
                     h.touch(eng::TouchPhase::Ended, 56, 420, 7);
                     h.frames(2);
                   }});
  cases.push_back(
      {"a jet tile", "menu", "PlaneTwo", "plane_9L.png", "plane_2L.png", [](Harness& h) { h.frames(1); }});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = nlohmann::json::parse(settings::defaultRecord().json().dump());
    file["RateAppInAppStore"] = true;
    file[c.key] = c.stored;
    Harness h({.startScene = c.scene, .settingsFile = file});
    c.play(h);
    EXPECT_NE(shownPicture(h, c.drawn), nullptr);
    EXPECT_TRUE(h.images(c.stored).empty());
    auto lines = std::count_if(h.console.begin(), h.console.end(), [&](const std::string& l) {
      return l.find(c.stored) != std::string::npos && l.find(c.drawn) != std::string::npos;
    });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(h.fileSettings()[c.key], c.stored) << "the file keeps what it held";
  }
  // A tile shown in place of a name of no picture stays inert, as for any stored value that is neither name.
  auto file = nlohmann::json::parse(settings::defaultRecord().json().dump());
  file["PlaneTwo"] = "plane_9L.png";
  Harness h({.startScene = "menu", .settingsFile = file});
  h.tapImage("plane_2L.png");
  EXPECT_TRUE(h.alert().is_null());
}

}  // namespace
}  // namespace skarvel::test
