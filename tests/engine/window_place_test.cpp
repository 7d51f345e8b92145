/*
 * Checks how large the desktop window opens and how its place is kept in a file between runs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/desktop_prefs.h"

namespace eng {
namespace {

TEST(WindowPlace, OpensAtTheLargestWholeMultipleThatFitsMostOfTheDesktop) {
  struct Case {
    int dw, dh, w, h;
  };
  // Fitting exactly is not enough: on 1920x1080 a doubled 1600x960 would take 89% of the height,
  // so the size stays single, while on 2560x1440 it takes 67% and is used. Single size is the
  // floor, even on 640x400, where it does not fit.
  for (Case c : {Case{1920, 1080, 800, 480}, Case{3840, 2160, 2400, 1440}, Case{2560, 1440, 1600, 960},
                 Case{1024, 600, 800, 480}, Case{640, 400, 800, 480}}) {
    int w, h;
    openingSize(c.dw, c.dh, 800, 480, w, h);
    EXPECT_EQ(w, c.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(h, c.h) << c.dw << "x" << c.dh;
  }
}

TEST(WindowPlace, KeepsItsOwnFileAndIgnoresOneItCannotUse) {
  auto dir = std::filesystem::temp_directory_path() / ("skarvel-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(loadWindowPlace(dir));
  // The negative y must survive the round trip.
  WindowPlace p{.width = 1600, .height = 960, .x = 40, .y = -10, .fullscreen = true};
  ASSERT_TRUE(saveWindowPlace(dir, p));
  EXPECT_FALSE(std::filesystem::exists(dir / "window.json.tmp"));
  auto back = loadWindowPlace(dir);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 1600);
  EXPECT_EQ(back->height, 960);
  EXPECT_EQ(back->x, 40);
  EXPECT_EQ(back->y, -10);
  EXPECT_TRUE(back->fullscreen);
  // One unusable size, or a root that is no object, discards the whole file.
  for (const char* bad : {"[1, 2]", "{\"width\": 0, \"height\": 480}", "{\"width\": 1e300, \"height\": 480}",
                          "{\"width\": \"800\", \"height\": 480}", "not json"}) {
    std::ofstream(dir / "window.json") << bad;
    EXPECT_FALSE(loadWindowPlace(dir)) << bad;
  }
  std::ofstream(dir / "window.json") << R"({"width": 900, "height": 500, "x": 1e9})";
  back = loadWindowPlace(dir);
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->x);  // a place off any screen is dropped, the size kept
  // An absent fullscreen entry reads as false.
  EXPECT_FALSE(back->fullscreen);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
