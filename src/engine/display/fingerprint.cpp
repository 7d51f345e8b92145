#include "engine/display/fingerprint.h"

#include <cstring>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

namespace {

// FNV-1a over the raw bytes of each value: cheap, and any change of any field shows.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(const Color& c) { add(uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a); }
};

void visit(const DisplayObject& o, Hash& h) {
  if (!o.isVisible()) return;
  h.add(&o);
  h.add(int(o.kind()));
  h.add(o.x()), h.add(o.y()), h.add(o.rotation()), h.add(o.xScale()), h.add(o.yScale()), h.add(o.alpha());
  h.add(o.anchorX()), h.add(o.anchorY());
  switch (o.kind()) {
    case Kind::Group: {
      auto& g = static_cast<const Group&>(o);
      h.add(g.clipX), h.add(g.clipY), h.add(g.clipW), h.add(g.clipH);
      h.add(g.numChildren());
      for (auto& c : g.children()) visit(*c, h);
      return;
    }
    case Kind::Image: {
      auto& i = static_cast<const Image&>(o);
      h.add(i.file()), h.add(i.width()), h.add(i.height());
      return;
    }
    case Kind::Sprite: {
      auto& s = static_cast<const Sprite&>(o);
      h.add(s.file()), h.add(s.sheetFrame());
      return;
    }
    case Kind::Text: {
      auto& t = static_cast<const Text&>(o);
      h.add(t.text()), h.add(t.font()), h.add(t.fontSize()), h.add(t.fill);
      h.add(t.outlineWidth), h.add(t.outlineColor);
      return;
    }
    case Kind::Rect:
    case Kind::RoundRect: {
      auto& r = static_cast<const Rect&>(o);
      h.add(r.width()), h.add(r.height()), h.add(r.fill), h.add(r.stroke), h.add(r.strokeWidth);
      return;
    }
    case Kind::Line: {
      auto& l = static_cast<const Line&>(o);
      h.add(l.color), h.add(l.lineWidth), h.add(l.points().size());
      for (auto& p : l.points()) h.add(p.x), h.add(p.y);
      return;
    }
    case Kind::Circle: {
      auto& c = static_cast<const Circle&>(o);
      h.add(c.radius()), h.add(c.fill), h.add(c.stroke), h.add(c.strokeWidth);
      return;
    }
  }
}

}  // namespace

uint64_t fingerprint(const DisplayObject& root) {
  Hash h;
  visit(root, h);
  return h.h;
}

}  // namespace eng
