#pragma once
#include <cstdint>

namespace eng {

class DisplayObject;

// A hash of everything about a tree that changes what is drawn: which objects are shown, where, how large,
// how turned and faded, and what each shows. Equal fingerprints draw the same picture, so a window can skip
// a frame that would repeat the last one without every setter having to raise a flag.
uint64_t fingerprint(const DisplayObject& root);

}  // namespace eng
