/*
 * Maps the content area onto a real output and back. Drawing and pointer positions both start from
 * contentRect, so a click lands on what was drawn under it, though drawing measures output pixels
 * and pointers use window coordinates, which can differ on high-density displays. FingerIds stands
 * apart and only keeps touch ids.
 */
#include "engine/platform/content_fit.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace eng {

SDL_FRect contentRect(int w, int h, bool letterbox) {
  if (!letterbox) return {0, 0, float(w), float(h)};
  // The smaller ratio wins: 1600 x 1200 gives min(2, 2.5) = 2, so a 1600 x 960 picture with bars
  // of 120 above and below.
  float s = std::min(w / float(kContentWidth), h / float(kContentHeight));
  float cw = float(kContentWidth) * s, ch = float(kContentHeight) * s;
  return {(w - cw) / 2, (h - ch) / 2, cw, ch};
}

Vec2 pixelsPerUnit(SDL_Renderer* sdl, bool letterbox) {
  int w = 0, h = 0;
  if (!sdl || SDL_GetRendererOutputSize(sdl, &w, &h) != 0) return {1, 1};
  SDL_FRect r = contentRect(w, h, letterbox);
  if (r.w <= 0 || r.h <= 0) return {1, 1};
  return {r.w / kContentWidth, r.h / kContentHeight};
}

bool windowToContent(SDL_Window* window, bool letterbox, double wx, double wy, double& x, double& y) {
  int w, h;
  SDL_GetWindowSize(window, &w, &h);
  SDL_FRect r = contentRect(w, h, letterbox);
  if (r.w <= 0 || r.h <= 0) return false;
  // Not clamped: a point in the bars comes out negative or beyond the content size.
  x = (wx - r.x) * kContentWidth / r.w;
  y = (wy - r.y) * kContentHeight / r.h;
  return true;
}

void drawAtPixelSize(SDL_Renderer* sdl, Renderer& r, const DisplayObject& stage, bool letterbox) {
  int w, h;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  SDL_FRect dst = contentRect(w, h, letterbox);
  SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_RenderClear(sdl);
  double sx = dst.w / kContentWidth, sy = dst.h / kContentHeight;
  SDL_Rect clip{int(std::lround(dst.x)), int(std::lround(dst.y)), int(std::lround(dst.w)),
                int(std::lround(dst.h))};
  SDL_RenderSetClipRect(sdl, &clip);
  r.setPixelScale(std::max(sx, sy));
  r.draw(stage, Affine{sx, 0, 0, sy, dst.x, dst.y});
  SDL_RenderSetClipRect(sdl, nullptr);
  r.trimText();
}

int FingerIds::idFor(SDL_FingerID f) {
  if (auto it = ids_.find(f); it != ids_.end()) return it->second;
  // With ids 2 and 4 taken, a new finger gets 3.
  int id = 2;
  while (std::any_of(ids_.begin(), ids_.end(), [&](auto& kv) { return kv.second == id; })) ++id;
  return ids_[f] = id;
}

}  // namespace eng
