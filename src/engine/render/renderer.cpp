#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/assets.h"

namespace eng {

namespace {
SDL_Vertex vertex(Vec2 p, Color c, double alpha, double u = 0, double v = 0) {
  SDL_Vertex out;
  out.position = {float(p.x), float(p.y)};
  out.color = {c.r, c.g, c.b, Uint8(std::lround(c.a * alpha))};
  out.tex_coord = {float(u), float(v)};
  return out;
}

std::vector<Vec2> roundedRectPath(double x0, double y0, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  std::vector<Vec2> pts;
  const int seg = 8;
  auto arc = [&](double cx, double cy, double a0) {
    for (int i = 0; i <= seg; ++i) {
      double a = a0 + (M_PI / 2) * i / seg;
      pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
  };
  arc(x0 + w - r, y0 + r, -M_PI / 2);
  arc(x0 + w - r, y0 + h - r, 0);
  arc(x0 + r, y0 + h - r, M_PI / 2);
  arc(x0 + r, y0 + r, M_PI);
  return pts;
}

std::vector<Vec2> circlePath(double cx, double cy, double r) {
  std::vector<Vec2> pts;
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
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (!it->second.used) {
      it = texts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

SDL_Texture* Renderer::texture(const std::string& file, int& w, int& h) {
  auto it = textures_.find(file);
  uint64_t rev = Assets::instance().revision(file);
  if (it != textures_.end() && it->second.rev != rev) {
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
    }
    it = textures_.emplace(file, std::move(t)).first;
  }
  w = it->second.w, h = it->second.h;
  return it->second.t.get();
}

SDL_Texture* Renderer::textTexture(const Text& t, Color c, int& w, int& h, int outline) {
  uint32_t rgba = (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
  auto key = std::make_tuple(t.text(), t.font(), int(std::lround(t.fontSize() * pixelScale_)), rgba, outline);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTex tt;
    TTF_Font* f = Assets::instance().font(t.font(), std::get<2>(key));
    if (f && !t.text().empty()) {
      SDL_Color col{c.r, c.g, c.b, 255};
      // The font is shared: its outline is set only for this one rendering.
      if (outline > 0) TTF_SetFontOutline(f, outline);
      SurfacePtr s{TTF_RenderUTF8_Blended(f, t.text().c_str(), col)};
      if (outline > 0) TTF_SetFontOutline(f, 0);
      if (s) {
        tt.tex.t.reset(SDL_CreateTextureFromSurface(r_, s.get()));
        if (tt.tex.t) SDL_SetTextureBlendMode(tt.tex.t.get(), SDL_BLENDMODE_BLEND);
        tt.tex.w = s->w, tt.tex.h = s->h;
      }
    }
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
    if (len <= 0) continue;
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

void Renderer::draw(const DisplayObject& obj, const Affine& base) {
  Affine parent = base;
  double alpha = 1;
  // Draw in the object's place in its tree.
  std::vector<const Group*> chain;
  for (const Group* p = obj.parent(); p; p = p->parent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    parent = parent * (*it)->localTransform();
    alpha *= (*it)->alpha();
  }
  drawNode(obj, parent, alpha);
}

void Renderer::drawNode(const DisplayObject& o, const Affine& parent, double alpha) {
  if (!o.isVisible() || o.alpha() <= 0) return;
  Affine m = parent * o.localTransform();
  double a = alpha * o.alpha();
  // A group's size is the bounds of all it holds: costly to work out, and drawing never needs it.
  const bool group = o.kind() == Kind::Group;
  Vec2 org = group ? Vec2{} : o.boxOrigin();
  double w = group ? 0 : o.width(), h = group ? 0 : o.height();
  switch (o.kind()) {
    case Kind::Group: {
      auto& g = static_cast<const Group&>(o);
      bool clip = g.clipW > 0 && g.clipH > 0;
      SDL_Rect old;
      SDL_bool hadClip = SDL_RenderIsClipEnabled(r_);
      if (clip) {
        SDL_RenderGetClipRect(r_, &old);
        Vec2 p0 = m.apply({g.clipX, g.clipY}), p1 = m.apply({g.clipX + g.clipW, g.clipY + g.clipH});
        SDL_Rect rc{int(std::floor(std::min(p0.x, p1.x))), int(std::floor(std::min(p0.y, p1.y))),
                    int(std::ceil(std::fabs(p1.x - p0.x))), int(std::ceil(std::fabs(p1.y - p0.y)))};
        SDL_RenderSetClipRect(r_, &rc);
      }
      for (auto& c : g.children()) drawNode(*c, m, a);
      if (clip) SDL_RenderSetClipRect(r_, hadClip ? &old : nullptr);
      break;
    }
    case Kind::Image: {
      auto& img = static_cast<const Image&>(o);
      int tw, th;
      SDL_Texture* t = texture(img.file(), tw, th);
      if (t)
        quad(t, m, org.x, org.y, org.x + w, org.y + h, 0, 0, 1, 1, {255, 255, 255, 255}, a);
      else
        polygon({{org.x, org.y}, {org.x + w, org.y}, {org.x + w, org.y + h}, {org.x, org.y + h}}, m,
                {255, 0, 255, 160}, a);
      break;
    }
    case Kind::Sprite: {
      auto& s = static_cast<const Sprite&>(o);
      int tw, th;
      SDL_Texture* t = texture(s.file(), tw, th);
      if (!t || tw <= 0) break;
      int f = s.sheetFrame() - 1;
      int perRow = std::max(1, tw / s.frameWidth());
      double fx = (f % perRow) * s.frameWidth(), fy = (f / perRow) * s.frameHeight();
      quad(t, m, org.x, org.y, org.x + w, org.y + h, fx / tw, fy / th, (fx + s.frameWidth()) / tw,
           (fy + s.frameHeight()) / th, {255, 255, 255, 255}, a);
      break;
    }
    case Kind::Text: {
      auto& t = static_cast<const Text&>(o);
      int pw, ph;
      // The texture is in target pixels; its size in content units is that over the pixel scale.
      double tw, th, k = pixelScale_;
      auto size = [&] { tw = pw / k, th = ph / k; };
      if (t.embossed()) {
        // A light edge below and a dark one above give the pressed-in look.
        if (SDL_Texture* hi = textTexture(t, {255, 255, 255, 255}, pw, ph)) {
          size();
          quad(hi, m, org.x + 1, org.y + 1, org.x + 1 + tw, org.y + 1 + th, 0, 0, 1, 1, {255, 255, 255, 255},
               a * 0.6);
        }
        if (SDL_Texture* lo = textTexture(t, {0, 0, 0, 255}, pw, ph)) {
          size();
          quad(lo, m, org.x - 1, org.y - 1, org.x - 1 + tw, org.y - 1 + th, 0, 0, 1, 1, {255, 255, 255, 255},
               a * 0.6);
        }
      }
      if (t.outlineWidth > 0) {
        // The rim's texture is wider by the rim on every side, and its glyphs start that much further in.
        int px = std::max(1, int(std::lround(t.outlineWidth * k)));
        if (SDL_Texture* rim = textTexture(t, t.outlineColor, pw, ph, px)) {
          size();
          double d = px / k;
          quad(rim, m, org.x - d, org.y - d, org.x - d + tw, org.y - d + th, 0, 0, 1, 1, {255, 255, 255, 255},
               a * t.outlineColor.a / 255.0);
        }
      }
      if (SDL_Texture* tex = textTexture(t, t.fill, pw, ph)) {
        size();
        quad(tex, m, org.x, org.y, org.x + tw, org.y + th, 0, 0, 1, 1, {255, 255, 255, 255},
             a * t.fill.a / 255.0);
      }
      break;
    }
    case Kind::Rect:
    case Kind::RoundRect: {
      auto& r = static_cast<const Rect&>(o);
      std::vector<Vec2> path = o.kind() == Kind::Rect ? std::vector<Vec2>{{org.x, org.y},
                                                                          {org.x + w, org.y},
                                                                          {org.x + w, org.y + h},
                                                                          {org.x, org.y + h}}
                                                      : roundedRectPath(org.x, org.y, w, h, r.cornerRadius());
      if (r.fill.a) polygon(path, m, r.fill, a);
      if (r.strokeWidth > 0 && r.stroke.a) ring(path, r.strokeWidth, true, m, r.stroke, a);
      break;
    }
    case Kind::Line: {
      auto& l = static_cast<const Line&>(o);
      ring(l.points(), l.lineWidth, false, m, l.color, a, !l.roundEnds);
      if (l.roundEnds && l.lineWidth > 1)
        for (const Vec2& p : l.points()) polygon(circlePath(p.x, p.y, l.lineWidth / 2), m, l.color, a);
      break;
    }
    case Kind::Circle: {
      auto& c = static_cast<const Circle&>(o);
      auto path = circlePath(org.x + c.radius(), org.y + c.radius(), c.radius());
      if (c.fill.a) polygon(path, m, c.fill, a);
      if (c.strokeWidth > 0 && c.stroke.a) ring(path, c.strokeWidth, true, m, c.stroke, a);
      break;
    }
  }
}

}  // namespace eng
