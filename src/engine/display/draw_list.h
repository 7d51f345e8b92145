#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/display/display_object.h"

namespace eng {

// One step of drawing a tree, with everything the renderer reads to draw it and nothing else. The renderer
// draws from these and the fingerprint hashes them, so what is drawn and what a window compares to know
// whether to draw again are one list. Adding a field breaks the fingerprint's build until it hashes it.
struct Drawn {
  Kind kind = Kind::Group;  // a group: a clip begins here, or ends (clipEnd)
  bool clipEnd = false;
  Affine m;          // own units to the tree's root
  double alpha = 1;  // with every parent's
  Vec2 org;          // own box: top-left and size
  double w = 0, h = 0;
  const std::string* file = nullptr;  // pictures and sprite sheets
  uint64_t revision = 0;              // of the picture, which the game may rewrite while it runs
  int cell = 0;                       // a sprite's sheet frame, from 0
  const std::string* text = nullptr;
  const std::string* font = nullptr;
  double fontSize = 0;
  bool embossed = false;
  double outlineWidth = 0;  // a text's rim, under its fill
  Color outlineColor{0, 0, 0, 0};
  Color fill{0, 0, 0, 0}, stroke{0, 0, 0, 0};
  double strokeWidth = 0, cornerRadius = 0;
  const std::vector<Vec2>* points = nullptr;  // a line's
  double lineWidth = 0;
  bool roundEnds = false;
  double clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

// What drawing obj (in its place in its tree) puts on the content area, bottom first. Left out: what is
// hidden or faded out, pictures with no visible pixel, shapes with neither fill nor stroke, what lies
// wholly off the content area, and what an opaque axis-aligned fill drawn later covers entirely.
void drawList(const DisplayObject& obj, std::vector<Drawn>& out);

}  // namespace eng
