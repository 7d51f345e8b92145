#include "engine/display/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"

namespace eng {

namespace {

// The content area in root units, the same for every back end (the window clips to it).
constexpr double kAreaW = 800, kAreaH = 480;

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

// Where the item may put pixels, in root units: its box grown by what reaches past it (strokes, the
// embossed edges, a text texture a little larger than its measure).
Box reach(const Drawn& d) {
  double px = 1 + d.strokeWidth, py = px;
  if (d.kind == Kind::Line) px += d.lineWidth, py += d.lineWidth;
  if (d.kind == Kind::Text) {
    double edge = 2 + 0.25 * d.fontSize + d.outlineWidth;
    px += edge + 0.1 * d.w, py += edge + 0.1 * d.h;
  }
  Box b;
  for (Vec2 p : {Vec2{d.org.x - px, d.org.y - py}, Vec2{d.org.x + d.w + px, d.org.y - py},
                 Vec2{d.org.x - px, d.org.y + d.h + py}, Vec2{d.org.x + d.w + px, d.org.y + d.h + py}})
    b.add(d.m.apply(p));
  return b;
}

bool offArea(const Box& b) { return b.x1 < 0 || b.y1 < 0 || b.x0 > kAreaW || b.y0 > kAreaH; }

// An opaque fill with its sides along the axes: what it covers shows nothing of what is beneath. Shrunk by a
// unit so an edge pixel that rounding gives to the neighbour never counts as covered.
bool coverOf(const Drawn& d, Box& out) {
  if (d.kind != Kind::Rect || d.fill.a != 255 || d.alpha < 1 || d.m.b != 0 || d.m.c != 0) return false;
  Box b;
  b.add(d.m.apply(d.org));
  b.add(d.m.apply({d.org.x + d.w, d.org.y + d.h}));
  out = {b.x0 + 1, b.y0 + 1, b.x1 - 1, b.y1 - 1};
  return out.x0 < out.x1 && out.y0 < out.y1;
}

void visit(const DisplayObject& o, const Affine& parent, double alpha, std::vector<Drawn>& out) {
  if (!o.isVisible() || o.alpha() <= 0) return;
  Drawn d;
  d.kind = o.kind();
  d.m = parent * o.localTransform();
  d.alpha = alpha * o.alpha();
  if (o.kind() == Kind::Group) {
    auto& g = static_cast<const Group&>(o);
    bool clip = g.clipW > 0 && g.clipH > 0;
    size_t begin = out.size();
    if (clip) {
      d.clipX = g.clipX, d.clipY = g.clipY, d.clipW = g.clipW, d.clipH = g.clipH;
      out.push_back(d);
    }
    for (auto& c : g.children()) visit(*c, d.m, d.alpha, out);
    if (clip) {
      // A clip with nothing drawn in it is no step at all.
      if (out.size() == begin + 1) {
        out.pop_back();
      } else {
        Drawn end = d;
        end.clipEnd = true;
        out.push_back(end);
      }
    }
    return;
  }
  // A group's size is the bounds of all it holds; only the leaves are asked.
  d.org = o.boxOrigin();
  d.w = o.width(), d.h = o.height();
  switch (o.kind()) {
    case Kind::Group:
      return;
    case Kind::Image:
    case Kind::Sprite: {
      const std::string& file = o.kind() == Kind::Image ? static_cast<const Image&>(o).file()
                                                        : static_cast<const Sprite&>(o).file();
      if (Assets::instance().blank(file)) return;
      d.file = &file;
      d.revision = Assets::instance().revision(file);
      if (o.kind() == Kind::Sprite) d.cell = static_cast<const Sprite&>(o).sheetFrame() - 1;
      break;
    }
    case Kind::Text: {
      auto& t = static_cast<const Text&>(o);
      if (t.text().empty() ||
          (!t.embossed() && t.fill.a == 0 && (t.outlineWidth <= 0 || t.outlineColor.a == 0)))
        return;
      d.text = &t.text(), d.font = &t.font(), d.fontSize = t.fontSize(), d.embossed = t.embossed();
      if (t.outlineWidth > 0) d.outlineWidth = t.outlineWidth, d.outlineColor = t.outlineColor;
      d.fill = t.fill;
      break;
    }
    case Kind::Rect:
    case Kind::RoundRect: {
      auto& r = static_cast<const Rect&>(o);
      d.fill = r.fill;
      if (r.strokeWidth > 0 && r.stroke.a) d.stroke = r.stroke, d.strokeWidth = r.strokeWidth;
      if (o.kind() == Kind::RoundRect) d.cornerRadius = r.cornerRadius();
      if (!d.fill.a && !d.strokeWidth) return;
      break;
    }
    case Kind::Line: {
      auto& l = static_cast<const Line&>(o);
      if (l.lineWidth <= 0 || l.color.a == 0 || l.points().size() < 2) return;
      d.fill = l.color, d.lineWidth = l.lineWidth, d.roundEnds = l.roundEnds, d.points = &l.points();
      break;
    }
    case Kind::Circle: {
      auto& c = static_cast<const Circle&>(o);
      d.fill = c.fill;
      if (c.strokeWidth > 0 && c.stroke.a) d.stroke = c.stroke, d.strokeWidth = c.strokeWidth;
      if (!d.fill.a && !d.strokeWidth) return;
      break;
    }
  }
  if (offArea(reach(d))) return;
  out.push_back(d);
}

}  // namespace

void drawList(const DisplayObject& obj, std::vector<Drawn>& out) {
  out.clear();
  Affine parent;
  double alpha = 1;
  std::vector<const Group*> chain;
  for (const Group* p = obj.parent(); p; p = p->parent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    parent = parent * (*it)->localTransform();
    alpha *= (*it)->alpha();
  }
  visit(obj, parent, alpha, out);
  // From the top down: drop what a later opaque fill hides entirely. A fill inside a clip may be cut by
  // it, so it hides nothing.
  std::vector<Box> covers;
  size_t keep = out.size();
  int clipped = 0;
  for (size_t i = out.size(); i-- > 0;) {
    const Drawn& d = out[i];
    bool hidden = false;
    if (d.kind == Kind::Group) {
      clipped += d.clipEnd ? 1 : -1;
    } else {
      Box b = reach(d);
      hidden = std::any_of(covers.begin(), covers.end(), [&b](const Box& c) { return b.inside(c); });
      Box c;
      if (!hidden && !clipped && coverOf(d, c)) covers.push_back(c);
    }
    if (hidden) continue;
    if (--keep != i) out[keep] = out[i];
  }
  out.erase(out.begin(), out.begin() + long(keep));
}

}  // namespace eng
