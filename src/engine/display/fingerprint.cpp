/*
 * Reduces what a display tree would draw to one 64-bit number. The tree is first flattened into
 * draw steps by drawList, then the step count and the fields of each step go one after another
 * into a running hash, where typed overloads turn each value into 64-bit words. The order of the
 * words counts, so the same steps stacked in another order give another sequence.
 */
#include "engine/display/fingerprint.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/display/draw_list.h"

namespace eng {

namespace {

// FNV-1a, a word at a time: cheap, and any change of any field shows.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void word(uint64_t w) { h = (h ^ w) * 1099511628211ull; }
  void add(double v) {
    uint64_t w;
    std::memcpy(&w, &v, sizeof w);
    word(w);
  }
  void add(uint64_t v) { word(v); }
  void add(int v) { word(uint64_t(uint32_t(v))); }
  void add(bool v) { word(v ? 1 : 2); }
  void add(Kind k) { word(uint64_t(k) + 16); }
  void add(Vec2 p) { add(p.x), add(p.y); }
  void add(Color c) { word(uint64_t(c.r) << 24 | uint64_t(c.g) << 16 | uint64_t(c.b) << 8 | c.a); }
  void add(const Affine& m) { add(m.a), add(m.b), add(m.c), add(m.d), add(m.tx), add(m.ty); }
  // Null gives the word 0 and a string starts with its length plus one, so null and empty differ.
  // Ten characters give 11, one full word, then the last two bytes padded with zeros.
  void add(const std::string* s) {
    if (!s) return word(0);
    word(s->size() + 1);
    uint64_t w = 0;
    size_t i = 0;
    for (; i + 8 <= s->size(); i += 8) std::memcpy(&w, s->data() + i, 8), word(w);
    w = 0;
    std::memcpy(&w, s->data() + i, s->size() - i);
    word(w);
  }
  void add(const std::vector<Vec2>* pts) {
    if (!pts) return word(0);
    word(pts->size() + 1);
    for (Vec2 p : *pts) add(p);
  }
  template <class... T>
  void all(const T&... v) {
    (add(v), ...);
  }
};

void hashDrawn(const Drawn& d, Hash& h) {
  // Every field, by name: a field added to Drawn fails to compile here until it is hashed too.
  const auto& [kind, clipEnd, m, alpha, org, w, hgt, file, revision, cell, text, font, fontSize, embossed,
               outlineWidth, outlineColor, fill, stroke, strokeWidth, cornerRadius, points, lineWidth,
               roundEnds, clipX, clipY, clipW, clipH] = d;
  h.all(kind, clipEnd, m, alpha, org, w, hgt, file, revision, cell, text, font, fontSize, embossed,
        outlineWidth, outlineColor, fill, stroke, strokeWidth, cornerRadius, points, lineWidth, roundEnds,
        clipX, clipY, clipW, clipH);
}

}  // namespace

uint64_t fingerprint(const DisplayObject& root) {
  // Kept per thread so its memory is reused from call to call; drawList clears it before filling.
  thread_local std::vector<Drawn> list;
  drawList(root, list);
  Hash h;
  h.add(uint64_t(list.size()));
  for (const Drawn& d : list) hashDrawn(d, h);
  return h.h;
}

}  // namespace eng
