// What the renderer puts on the pixels: scaled pictures blended, light text rimmed. The window, the headless
// host and the browser share this renderer; here it draws on a surface, as headless screenshots do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/assets.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

struct Canvas {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888)};
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
  GroupPtr root = newGroup();
  Canvas() { root->isRoot = true; }
  ~Canvas() { SDL_DestroyRenderer(sdl); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  void draw(Color background) {
    Renderer r(sdl);
    r.clear(background);
    r.draw(*root);
    SDL_RenderFlush(sdl);
  }
  uint32_t at(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[size_t(y) * size_t(surface->pitch / 4) + size_t(x)];
  }
  static int red(uint32_t p) { return int((p >> 16) & 0xFF); }
};

TEST(Render, ScaledPicturesBlendNeighbouringPixels) {
  // Two pixels, black and white, stretched to 80 units: a blend shows greys between them, a repeat none.
  SurfacePtr pic{SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888)};
  static_cast<uint32_t*>(pic->pixels)[0] = 0xFF000000;
  static_cast<uint32_t*>(pic->pixels)[1] = 0xFFFFFFFF;
  Assets::instance().adopt("two_pixels.png", std::move(pic));
  Canvas c;
  auto img = newImageRect("two_pixels.png", 80, 20);
  img->setPosition(100, 50);
  c.root->insert(img);
  c.draw({255, 0, 0, 255});
  std::set<int> reds;
  for (int x = 61; x < 139; ++x) reds.insert(Canvas::red(c.at(x, 50)));
  int between = 0;
  for (int r : reds) between += r > 40 && r < 215;
  EXPECT_GE(between, 10) << "only " << reds.size() << " shades along a stretched two-pixel picture";
  Assets::instance().forget("two_pixels.png");
}

TEST(Render, AnOutlinedTextShowsItsRimOverAMatchingBackground) {
  // White text on white: without its rim nothing shows; with it the dark rim draws every glyph's shape.
  for (double rim : {0.0, 2.0}) {
    SCOPED_TRACE(rim);
    Canvas c;
    auto t = newText("Best 1000", 100, 50, "sans", 30);
    if (rim > 0) t->setOutline(rim);
    c.root->insert(t);
    c.draw({255, 255, 255, 255});
    int dark = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) dark += Canvas::red(c.at(x, y)) < 60;
    if (rim > 0)
      EXPECT_GT(dark, 150);
    else
      EXPECT_EQ(dark, 0);
  }
}

}  // namespace
}  // namespace eng
