#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/sdl_ptr.h"
#include "engine/core/geometry.h"
#include "engine/display/display_object.h"
#include "engine/display/draw_list.h"

namespace eng {

// Draws a display tree with an SDL renderer. The window and the headless host (a software renderer on a
// surface) share this code, so a screenshot shows what a player sees.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* r) : r_(r) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void clear(Color c);
  // Draws obj and its children; base maps content units to target pixels.
  void draw(const DisplayObject& obj, const Affine& base = {});
  // The same in pieces: steps [from, to) of a draw list, which may be drawn over several calls, in order.
  // A clip a step begins holds until its end step; endSteps lifts any left open.
  void drawSteps(const std::vector<Drawn>& steps, size_t from, size_t to, const Affine& base = {});
  void endSteps();
  // Makes the textures a step draws with, so that drawing it later costs only the drawing; false when it
  // needs none or has them already.
  bool prepare(const Drawn& step);
  // Drops textures of pictures that changed on disk.
  void forget(const std::string& file);
  // Text textures not drawn since the last call are freed.
  void trimText();
  // Textures held, of pictures and of text.
  size_t textureCount() const { return textures_.size() + texts_.size(); }
  // Target pixels per content unit: text is rasterised at that size, so it stays sharp when scaled up.
  void setPixelScale(double s) { pixelScale_ = s > 0 ? s : 1; }

 private:
  // A picture's cell src (texture pixels) over the box; a plain copy where the map keeps boxes upright.
  // runs, when given, are the parts of the whole picture that hold any visible pixel.
  void quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1,
            const SDL_Rect& src, int texW, int texH, double alpha,
            const std::vector<SDL_Rect>* runs = nullptr);
  // A filled box (four corners), as a plain rectangle where the map keeps it upright.
  void fill(const std::vector<Vec2>& box, const Affine& m, Color c, double alpha);
  void quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, double u0,
            double v0, double u1, double v1, Color c, double alpha);
  void polygon(const std::vector<Vec2>& pts, const Affine& m, Color c, double alpha);
  void ring(const std::vector<Vec2>& pts, double width, bool closed, const Affine& m, Color c, double alpha,
            bool squareEnds = true);
  struct Tex;
  const Tex& texture(const std::string& file, uint64_t revision);
  // outline: the rim's width in target pixels, 0 for the glyphs themselves.
  SDL_Texture* textTexture(const Drawn& t, Color c, int& w, int& h, int outline = 0);
  // A text's layers, bottom first: colour, rim width in target pixels, offset in content units, and the
  // share of the text's alpha as mul / div.
  void textLayers(const Drawn& t,
                  const std::function<void(const Color&, int, double, double, double, double)>& fn) const;

  SDL_Renderer* r_;
  double pixelScale_ = 1;
  std::vector<Drawn> list_;
  struct Clip {
    SDL_Rect rect;
    bool on;
  };
  std::vector<Clip> clips_;
  struct Tex {
    TexturePtr t;
    int w = 0, h = 0;
    uint64_t rev = 0;  // the picture's revision this texture was made from
    // A large picture that is mostly transparent (a layer of stars) is copied only where it shows anything.
    std::vector<SDL_Rect> runs;
  };
  std::map<std::string, Tex> textures_;
  struct TextTex {
    Tex tex;
    bool used = true;
  };
  std::map<std::tuple<std::string, std::string, int, uint32_t, int>, TextTex> texts_;
};

}  // namespace eng
