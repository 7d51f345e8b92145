// The drawn jet's picture comes from the player's own files: whatever the bytes, the checked loader either
// refuses them with a reason or returns pixels of the size the header claimed.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "engine/assets/png_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A small side keeps each run quick; the header check is the same at any limit.
  eng::CheckedPng png = eng::loadCheckedPng(data, size, "fuzz.png", 256);
  if (png) {
    if (!png.pixels || png.pixels->w != png.width || png.pixels->h != png.height) std::abort();
    if (png.width > 256 || png.height > 256) std::abort();
  } else if (png.reason.empty() || png.pixels) {
    std::abort();
  }
  return 0;
}
