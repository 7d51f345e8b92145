// The head-up texts read over any backdrop colour a player can pick: world 8's canvas white (as a first start
// makes it) and a mid grey, which the light fill alone matches too closely.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/png_check.h"
#include "flight/kills_levels.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

double luminance(int r, int g, int b) {
  auto lin = [](int c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// Share of the text's box that stands out from the canvas by at least 4.5:1. A light fill alone gives none
// over white and none over mid grey (3.9:1); a rim gives a fifth or more.
double legibleShare(const SDL_Surface& s, const eng::Text& t, double canvasLum) {
  eng::Vec2 c = t.screenCentre();
  double hw = t.width() * std::fabs(t.xScale()) / 2, hh = t.height() * std::fabs(t.yScale()) / 2;
  int x0 = std::max(0, int(c.x - hw)), x1 = std::min(s.w, int(c.x + hw));
  int y0 = std::max(0, int(c.y - hh)), y1 = std::min(s.h, int(c.y + hh));
  int legible = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      uint32_t p = static_cast<const uint32_t*>(s.pixels)[size_t(y) * size_t(s.pitch / 4) + size_t(x)];
      double l = luminance(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
      legible += contrast(l, canvasLum) >= 4.5;
      ++all;
    }
  return all ? double(legible) / all : 0;
}

TEST(HudContrast, EveryHeadUpTextReadsOverAWhiteAndAGreyCanvas) {
  for (int grey : {255, 128}) {
    SCOPED_TRACE("canvas " + std::to_string(grey));
    Flight run({{"Color_C_R", grey}, {"Color_C_G", grey}, {"Color_C_B", grey}, {"Coin", 123456}}, 1,
               "Android", "world_8");
    run.go();
    run.quietSky();
    auto& s = run.s();
    // A milestone on the next frame: its caption, and two seconds on its bonus line.
    s.kills.count = 24;
    flight::addKill(s);
    for (int shot = 0; shot < 2; ++shot) {
      run.h->frames(shot == 0 ? 2 : 130);
      auto file = run.h->dataDir() / ("hud" + std::to_string(shot) + ".png");
      ASSERT_TRUE(run.h->engine().screenshot(file));
      auto png = eng::loadCheckedPng(file);
      ASSERT_TRUE(png);
      std::vector<std::string> seen;
      eng::forEachObject(*s.group, [&](eng::DisplayObject& o) {
        if (o.kind() != eng::Kind::Text || !o.shown()) return;
        auto& t = static_cast<eng::Text&>(o);
        seen.push_back(t.text());
        EXPECT_GE(legibleShare(*png.pixels, t, luminance(grey, grey, grey)), 0.15) << t.text();
      });
      // The counters, the best-score line and, in turn, the milestone's caption and its bonus.
      EXPECT_GE(seen.size(), 4u);
    }
  }
}

}  // namespace
}  // namespace skarvel::test
