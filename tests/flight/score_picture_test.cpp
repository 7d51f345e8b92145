#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "harness.h"

namespace skarvel::test {
namespace {

// The score picture draws "Level N" first and stretches the promo over the whole screen after it, so the
// promo must be clear wherever the text can stand, for every level a run can end on.
TEST(ScorePicture, ThePromoLeavesTheLevelTextClear) {
  Harness h;
  auto& assets = eng::Assets::instance();
  SDL_Surface* promo = assets.surface("tweet_promo.png");
  ASSERT_NE(promo, nullptr);
  double sx = promo->w / 800.0, sy = promo->h / 480.0;  // stretched to 800 x 480
  auto* px = static_cast<const uint32_t*>(promo->pixels);
  int covered = 0;
  for (int level = 1; level <= 40; ++level) {
    auto [w, ht] = assets.textSize("Antonio", 125, "Level " + std::to_string(level));
    ASSERT_GT(w, 100);
    int x0 = std::max(0, int((400 - w / 2.0) * sx)), x1 = std::min(promo->w, int((400 + w / 2.0) * sx) + 1);
    int y0 = std::max(0, int((80 - ht / 2.0) * sy)), y1 = std::min(promo->h, int((80 + ht / 2.0) * sy) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(px[y * promo->pitch / 4 + x], promo->format, &r, &g, &b, &a);
        if (a != 0) ++covered;
      }
  }
  EXPECT_EQ(covered, 0);
}

}  // namespace
}  // namespace skarvel::test
