#pragma once
#include <cstdint>

namespace eng {

class DisplayObject;

// A hash of what drawing the tree does: the renderer's own list of steps (draw_list.h), every field of
// each. Equal fingerprints draw the same picture, so a window can skip a frame that would repeat the last
// one without every setter having to raise a flag.
uint64_t fingerprint(const DisplayObject& root);

}  // namespace eng
