/*
 * Turns a tree of display objects into SDL draw calls, by way of a flat list of steps that
 * drawSteps walks in order. Images, sprites and text use textures kept in two maps and made when
 * first needed; shapes become paths that polygon fills and ring strokes. Where the map keeps boxes
 * upright they are drawn as plain rectangles or copies, otherwise as triangles. A clip begun by
 * one step stays on a shared stack until its end step, so a list may be drawn over several calls
 * as long as the steps keep their order and endSteps comes last.
 */
#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/display/draw_list.h"

namespace eng {

namespace {
// Alpha is the colour's own times the object's, rounded: 255 at 0.5 gives 128. The product goes
// into eight bits unclamped, so alpha must lie between 0 and 1.
SDL_Vertex vertex(Vec2 p, Color c, double alpha, double u = 0, double v = 0) {
  SDL_Vertex out;
  out.position = {float(p.x), float(p.y)};
  out.color = {c.r, c.g, c.b, Uint8(std::lround(c.a * alpha))};
  out.tex_coord = {float(u), float(v)};
  return out;
}

std::vector<Vec2> roundedRectPath(double x0, double y0, double w, double h, double r) {
  // A radius over half the shorter side would make the arcs cross: a box of 40 by 10 with radius 8
  // gets 5.
  r = std::min({r, w / 2, h / 2});
  std::vector<Vec2> pts;
  const int seg = 8;
  auto arc = [&](double cx, double cy, double a0) {
    for (int i = 0; i <= seg; ++i) {
      double a = a0 + (M_PI / 2) * i / seg;
      pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  };
  // The arcs run from top right through bottom right and bottom left to top left, nine points
  // each, so the 36 points follow the outline in one direction. At radius 0 the points of a corner
  // coincide, and ring passes over such pieces of no length.
  arc(x0 + w - r, y0 + r, -M_PI / 2);
  arc(x0 + w - r, y0 + h - r, 0);
  arc(x0 + r, y0 + h - r, M_PI / 2);
  arc(x0 + r, y0 + r, M_PI);
  return pts;
}

std::vector<Vec2> circlePath(double cx, double cy, double r) {
  std::vector<Vec2> pts;
  // A larger circle gets more pieces: radius 20 gives 30, radius 5 is raised to 16 and radius 100
  // held at 96. The last point stops short of the first, as polygon and a closed ring join the two
  // themselves.
  int seg = std::clamp(int(r * 1.5), 16, 96);
  for (int i = 0; i < seg; ++i) {
    double a = 2 * M_PI * i / seg;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}
}  // namespace

void Renderer::clear(Color c) {
  SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(r_);
}

void Renderer::forget(const std::string& file) { textures_.erase(file); }

void Renderer::trimText() {
  // A text drawn since the last call loses its mark here and stays; it goes at the next call
  // unless textTexture has marked it again in between.
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (!it->second.used) {
      it = texts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

namespace {
// Rows of 32 x 32 tiles of the picture, each run of tiles with any visible pixel as one rectangle; empty
// when the visible tiles are most of the picture anyway.
std::vector<SDL_Rect> visibleRuns(const SDL_Surface* s) {
  constexpr int kTile = 16;
  std::vector<SDL_Rect> runs;
  // The test below reads alpha as the top byte of 32-bit pixels straight from memory, so other
  // formats and surfaces that need locking get no runs. Nor do pictures under 65536 pixels. An
  // empty result makes quad copy the whole picture.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) || s->w * s->h < 256 * 256)
    return runs;
  // Rounded up, so that a part tile at the right or bottom counts: a width of 300 gives 19
  // columns, the last only 12 pixels wide.
  int cols = (s->w + kTile - 1) / kTile, rows = (s->h + kTile - 1) / kTile;
  long shown = 0;
  std::vector<char> any(static_cast<size_t>(cols));
  for (int ty = 0; ty < rows; ++ty) {
    std::fill(any.begin(), any.end(), 0);
    int y1 = std::min(s->h, (ty + 1) * kTile);
    for (int y = ty * kTile; y < y1; ++y) {
      auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < s->w; ++x)
        if (row[x] >> 24) any[size_t(x / kTile)] = 1;
    }
    for (int tx = 0; tx < cols;) {
      if (!any[size_t(tx)]) {
        ++tx;
        continue;
      }
      int start = tx;
      while (tx < cols && any[size_t(tx)]) ++tx;
      // The last tile may reach past the picture, so the run is cut at its edge: tiles 17 and 18
      // of a picture 300 wide give x from 272 to 300.
      int x0 = start * kTile, x1 = std::min(s->w, tx * kTile);
      runs.push_back({x0, ty * kTile, x1 - x0, y1 - ty * kTile});
      shown += long(x1 - x0) * (y1 - ty * kTile);
    }
  }
  // More than three quarters covered, which for 256 by 256 is over 49152 pixels in the runs: one
  // copy of the whole is used instead.
  if (shown * 4 > long(s->w) * s->h * 3) runs.clear();
  return runs;
}
}  // namespace

const Renderer::Tex& Renderer::texture(const std::string& file, uint64_t rev) {
  auto it = textures_.find(file);
  if (it != textures_.end() && it->second.rev != rev) {
    // The old entry must go first, as emplace leaves an existing key untouched.
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    Tex t;
    t.rev = rev;
    if (SDL_Surface* s = Assets::instance().surface(file)) {
      t.t.reset(SDL_CreateTextureFromSurface(r_, s));
      if (t.t) {
        SDL_SetTextureBlendMode(t.t.get(), SDL_BLENDMODE_BLEND);
        // Pictures are drawn scaled (a crash's explosion at 3, the whole stage in a large window): blend
        // neighbouring pixels rather than repeat them.
        SDL_SetTextureScaleMode(t.t.get(), SDL_ScaleModeLinear);
      }
      t.w = s->w, t.h = s->h;
      t.runs = visibleRuns(s);
    }
    // Stored even when the picture could not be loaded, with an empty texture, so that the load is
    // not tried again at each drawing. Image steps then draw a magenta box and sprite steps
    // nothing.
    it = textures_.emplace(file, std::move(t)).first;
  }
  return it->second;
}

void Renderer::textLayers(
    const Drawn& t, const std::function<void(const Color&, int, double, double, double, double)>& fn) const {
  double k = pixelScale_;
  if (t.embossed) {
    // A light edge below and a dark one above give the pressed-in look.
    fn({255, 255, 255, 255}, 0, 1, 1, 0.6, 1);
    fn({0, 0, 0, 255}, 0, -1, -1, 0.6, 1);
  }
  if (t.outlineWidth > 0) {
    // The rim's texture is wider by the rim on every side, and its glyphs start that much further in.
    int rim = std::max(1, int(std::lround(t.outlineWidth * k)));
    // The offset undoes the growth of the texture: an outline of 1.5 at pixel scale 2 has a rim of
    // 3 pixels and starts 1.5 units up and left, so its glyphs fall under the fill. A very thin
    // outline still gets one pixel.
    fn(t.outlineColor, rim, -rim / k, -rim / k, t.outlineColor.a, 255.0);
  }
  fn(t.fill, 0, 0, 0, t.fill.a, 255.0);
}

SDL_Texture* Renderer::textTexture(const Drawn& t, Color c, int& w, int& h, int outline) {
  uint32_t rgba = (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
  // The key holds the size in target pixels, so a new pixel scale has the text rasterised anew:
  // size 20 at scale 2 is entered as 40. prepare builds the same key, and the two must stay alike.
  auto key = std::make_tuple(*t.text, *t.font, int(std::lround(t.fontSize * pixelScale_)), rgba, outline);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTex tt;
    TTF_Font* f = Assets::instance().font(*t.font, std::get<2>(key));
    if (f && !t.text->empty()) {
      // Rasterised opaque; the colour's own alpha comes in at drawing, through the mul and div of
      // textLayers.
      SDL_Color col{c.r, c.g, c.b, 255};
      // The font is shared: its outline is set only for this one rendering.
      if (outline > 0) TTF_SetFontOutline(f, outline);
      SurfacePtr s{TTF_RenderUTF8_Blended(f, t.text->c_str(), col)};
      if (outline > 0) TTF_SetFontOutline(f, 0);
      if (s) {
        tt.tex.t.reset(SDL_CreateTextureFromSurface(r_, s.get()));
        if (tt.tex.t) SDL_SetTextureBlendMode(tt.tex.t.get(), SDL_BLENDMODE_BLEND);
        tt.tex.w = s->w, tt.tex.h = s->h;
      }
    }
    // An empty text or a missing font is stored too, with no texture and size 0; the null returned
    // makes drawSteps skip that layer.
    it = texts_.emplace(key, std::move(tt)).first;
  }
  it->second.used = true;
  w = it->second.tex.w, h = it->second.tex.h;
  return it->second.tex.t.get();
}

void Renderer::quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1, double u0,
                    double v0, double u1, double v1, Color c, double alpha) {
  SDL_Vertex v[4] = {vertex(m.apply({x0, y0}), c, alpha, u0, v0), vertex(m.apply({x1, y0}), c, alpha, u1, v0),
                     vertex(m.apply({x1, y1}), c, alpha, u1, v1),
                     vertex(m.apply({x0, y1}), c, alpha, u0, v1)};
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

void Renderer::polygon(const std::vector<Vec2>& pts, const Affine& m, Color c, double alpha) {
  if (pts.size() < 3) return;
  // Fans from the centroid: every shape we fill is convex.
  Vec2 cen;
  for (auto& p : pts) cen.x += p.x, cen.y += p.y;
  cen.x /= double(pts.size()), cen.y /= double(pts.size());
  std::vector<SDL_Vertex> v;
  v.push_back(vertex(m.apply(cen), c, alpha));
  for (auto& p : pts) v.push_back(vertex(m.apply(p), c, alpha));
  std::vector<int> idx;
  for (size_t i = 0; i < pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(int(i) + 1);
    // Vertex 0 is the centroid, so point i is vertex i + 1. The remainder joins the last point to
    // the first: with four points the last triangle is 0, 4, 1.
    idx.push_back(int((i + 1) % pts.size()) + 1);
  }
  SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void Renderer::ring(const std::vector<Vec2>& pts, double width, bool closed, const Affine& m, Color c,
                    double alpha, bool squareEnds) {
  size_t n = pts.size();
  if (n < 2 || width <= 0) return;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    // A repeated point gives a piece without direction, and the divisions below would be by zero.
    if (len <= 0) continue;
    // Half the width to either side, at right angles to the piece. From (0, 0) to (10, 0) at width
    // 4 with square ends the corners are (-2, 2), (12, 2), (12, -2) and (-2, -2).
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    // Extend each piece by half the width so joints close; round ends close them with discs instead.
    double ext = squareEnds ? width / 2 : 0;
    double ex = dx / len * ext, ey = dy / len * ext;
    int base = int(v.size());
    v.push_back(vertex(m.apply({a.x + nx - ex, a.y + ny - ey}), c, alpha));
    v.push_back(vertex(m.apply({b.x + nx + ex, b.y + ny + ey}), c, alpha));
    v.push_back(vertex(m.apply({b.x - nx + ex, b.y - ny + ey}), c, alpha));
    v.push_back(vertex(m.apply({a.x - nx - ex, a.y - ny - ey}), c, alpha));
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
  }
  if (!v.empty()) SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

namespace {
// The pixels whose centres lie in [v0, v1): what the triangle rasteriser fills for that span.
int pixelEdge(double v) { return int(std::ceil(std::clamp(v, -1e8, 1e8) - 0.5)); }

// An axis-aligned, unflipped map: boxes stay boxes, drawn as plain rectangles.
bool upright(const Affine& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

SDL_Rect pixelBox(const Affine& m, double x0, double y0, double x1, double y1) {
  Vec2 p0 = m.apply({x0, y0}), p1 = m.apply({x1, y1});
  // Rounding both edges, rather than one edge and a size, makes boxes that share an edge meet with
  // no gap or overlap. From 10.6 to 12.4 gives 11 to 12: one pixel, whose centre 11.5 lies inside.
  int l = pixelEdge(p0.x), t = pixelEdge(p0.y);
  return {l, t, pixelEdge(p1.x) - l, pixelEdge(p1.y) - t};
}
}  // namespace

void Renderer::quad(SDL_Texture* tex, const Affine& m, double x0, double y0, double x1, double y1,
                    const SDL_Rect& src, int texW, int texH, double alpha,
                    const std::vector<SDL_Rect>* runs) {
  if (upright(m)) {
    // A copy, which SDL's software renderer blits, rather than two textured triangles.
    SDL_Rect dst = pixelBox(m, x0, y0, x1, y1);
    if (dst.w <= 0 || dst.h <= 0) return;
    SDL_SetTextureAlphaMod(tex, Uint8(std::lround(255 * std::clamp(alpha, 0.0, 1.0))));
    // Runs are in texture pixels, so they fit only a box of exactly the texture's size; when
    // scaled, src is copied in one piece.
    if (runs && !runs->empty() && dst.w == texW && dst.h == texH) {
      // Pixel for pixel: what is left out is fully transparent and would change nothing.
      for (const SDL_Rect& r : *runs) {
        SDL_Rect to{dst.x + r.x, dst.y + r.y, r.w, r.h};
        SDL_RenderCopy(r_, tex, &r, &to);
      }
    } else {
      SDL_RenderCopy(r_, tex, &src, &dst);
    }
    // The texture is cached and drawn again by other steps, so the alpha of this copy must not
    // stay behind on it.
    SDL_SetTextureAlphaMod(tex, 255);
    return;
  }
  // Texture coordinates are shares of the texture: a cell 64 wide at x 128 in a texture 256 wide
  // runs from 0.5 to 0.75. White leaves the picture's colours as they are.
  quad(tex, m, x0, y0, x1, y1, double(src.x) / texW, double(src.y) / texH, double(src.x + src.w) / texW,
       double(src.y + src.h) / texH, {255, 255, 255, 255}, alpha);
}

void Renderer::fill(const std::vector<Vec2>& box, const Affine& m, Color c, double alpha) {
  if (box.size() == 4 && upright(m)) {
    // Corners 0 and 2 must be the top left and bottom right ones, the order in which the Rect case
    // lists them.
    SDL_Rect px = pixelBox(m, box[0].x, box[0].y, box[2].x, box[2].y);
    Uint8 a = Uint8(std::lround(c.a * alpha));
    if (px.w <= 0 || px.h <= 0 || a == 0) return;
    SDL_BlendMode mode;
    // The blend mode belongs to the SDL renderer and outlives this call, so it is read first and
    // put back for the steps that follow.
    SDL_GetRenderDrawBlendMode(r_, &mode);
    // Opaque: written, not blended.
    if (a == 255) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, a);
    SDL_RenderFillRect(r_, &px);
    SDL_SetRenderDrawBlendMode(r_, mode);
    return;
  }
  polygon(box, m, c, alpha);
}

void Renderer::draw(const DisplayObject& obj, const Affine& base) {
  drawList(obj, list_);
  drawSteps(list_, 0, list_.size(), base);
  endSteps();
}

bool Renderer::prepare(const Drawn& d) {
  switch (d.kind) {
    case Kind::Image:
    case Kind::Sprite: {
      auto it = textures_.find(*d.file);
      // A picture that failed to load has an entry too, so the second call returns false and a
      // caller that repeats the step until then can go on.
      if (it != textures_.end() && it->second.rev == d.revision) return false;
      texture(*d.file, d.revision);
      return true;
    }
    case Kind::Text: {
      bool made = false;
      textLayers(d, [&](const Color& c, int outline, double, double, double, double) {
        auto key = std::make_tuple(*d.text, *d.font, int(std::lround(d.fontSize * pixelScale_)),
                                   (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a,
                                   outline);
        // Looked up by the key textTexture stores under. If the two differed, the layer would keep
        // looking missing, and a caller that waits for false would never get past this step.
        if (texts_.count(key)) return;
        int w, h;
        textTexture(d, c, w, h, outline);
        made = true;
      });
      return made;
    }
    default:
      return false;
  }
}

void Renderer::endSteps() {
  // A list cut short still leaves the clip as it found it.
  for (; !clips_.empty(); clips_.pop_back())
    SDL_RenderSetClipRect(r_, clips_.back().on ? &clips_.back().rect : nullptr);
}

void Renderer::drawSteps(const std::vector<Drawn>& steps, size_t from, size_t to, const Affine& base) {
  std::vector<Clip>& clips = clips_;
  for (size_t i = from; i < to && i < steps.size(); ++i) {
    const Drawn& d = steps[i];
    Affine m = base * d.m;
    double a = d.alpha;
    Vec2 org = d.org;
    double w = d.w, h = d.h;
    switch (d.kind) {
      case Kind::Group: {
        if (d.clipEnd) {
          // An end step without a clip to end changes nothing.
          if (clips.empty()) break;
          SDL_RenderSetClipRect(r_, clips.back().on ? &clips.back().rect : nullptr);
          clips.pop_back();
          break;
        }
        Clip old;
        // The flag is kept beside the rectangle because a clip that was off is restored with a
        // null pointer, not with a rectangle.
        old.on = SDL_RenderIsClipEnabled(r_);
        SDL_RenderGetClipRect(r_, &old.rect);
        clips.push_back(old);
        // A mirroring map swaps the corners, hence the smaller coordinate as the origin and the
        // absolute difference as the size.
        Vec2 p0 = m.apply({d.clipX, d.clipY}), p1 = m.apply({d.clipX + d.clipW, d.clipY + d.clipH});
        SDL_Rect rc{int(std::floor(std::min(p0.x, p1.x))), int(std::floor(std::min(p0.y, p1.y))),
                    int(std::ceil(std::fabs(p1.x - p0.x))), int(std::ceil(std::fabs(p1.y - p0.y)))};
        SDL_RenderSetClipRect(r_, &rc);
        break;
      }
      case Kind::Image: {
        const Tex& t = texture(*d.file, d.revision);
        if (t.t)
          quad(t.t.get(), m, org.x, org.y, org.x + w, org.y + h, SDL_Rect{0, 0, t.w, t.h}, t.w, t.h, a,
               &t.runs);
        else
          polygon({{org.x, org.y}, {org.x + w, org.y}, {org.x + w, org.y + h}, {org.x, org.y + h}}, m,
                  {255, 0, 255, 160}, a);
        break;
      }
      case Kind::Sprite: {
        const Tex& t = texture(*d.file, d.revision);
        int fw = int(w), fh = int(h);
        if (!t.t || t.w <= 0 || fw <= 0) break;
        // Cells are numbered along the rows: a texture 256 wide with cells 64 wide has 4 to a row,
        // so cell 6 is column 2 of row 1, at x 128.
        int perRow = std::max(1, t.w / fw);
        SDL_Rect src{(d.cell % perRow) * fw, (d.cell / perRow) * fh, fw, fh};
        quad(t.t.get(), m, org.x, org.y, org.x + w, org.y + h, src, t.w, t.h, a);
        break;
      }
      case Kind::Text: {
        // The texture is in target pixels; its size in content units is that over the pixel scale.
        double k = pixelScale_;
        // A layer 100 pixels wide at pixel scale 2 covers 50 units. Its alpha is the object's
        // times mul / div: a fill of alpha 128 at 0.5 comes to about 0.25.
        textLayers(d, [&](const Color& c, int outline, double dx, double dy, double mul, double div) {
          int pw, ph;
          if (SDL_Texture* tex = textTexture(d, c, pw, ph, outline))
            quad(tex, m, org.x + dx, org.y + dy, org.x + dx + pw / k, org.y + dy + ph / k,
                 SDL_Rect{0, 0, pw, ph}, pw, ph, a * mul / div);
        });
        break;
      }
      case Kind::Rect:
      case Kind::RoundRect: {
        std::vector<Vec2> path = d.kind == Kind::Rect ? std::vector<Vec2>{{org.x, org.y},
                                                                          {org.x + w, org.y},
                                                                          {org.x + w, org.y + h},
                                                                          {org.x, org.y + h}}
                                                      : roundedRectPath(org.x, org.y, w, h, d.cornerRadius);
        if (d.fill.a) {
          if (d.kind == Kind::Rect)
            fill(path, m, d.fill, a);
          else
            polygon(path, m, d.fill, a);
        }
        // Drawn after the fill, since half the stroke's width lies inside the outline and would be
        // covered.
        if (d.strokeWidth > 0) ring(path, d.strokeWidth, true, m, d.stroke, a);
        break;
      }
      case Kind::Line: {
        ring(*d.points, d.lineWidth, false, m, d.fill, a, !d.roundEnds);
        // The inner points get discs too, because ring does not extend its pieces for round ends
        // and the joints would gape. At a width of 1 or less the discs are left out.
        if (d.roundEnds && d.lineWidth > 1)
          for (const Vec2& p : *d.points) polygon(circlePath(p.x, p.y, d.lineWidth / 2), m, d.fill, a);
        break;
      }
      case Kind::Circle: {
        // Only the width counts: it is the diameter, and org is the top left corner of the box
        // around the circle.
        double r = d.w / 2;
        auto path = circlePath(org.x + r, org.y + r, r);
        if (d.fill.a) polygon(path, m, d.fill, a);
        if (d.strokeWidth > 0) ring(path, d.strokeWidth, true, m, d.stroke, a);
        break;
      }
    }
  }
}

}  // namespace eng
