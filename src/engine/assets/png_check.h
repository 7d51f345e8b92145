#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/assets/sdl_ptr.h"

namespace eng {

// Pictures the player's own files may hold. Anything larger is refused from the header alone, before a
// byte of pixel data is decoded.
constexpr int kMaxPictureSide = 4096;

enum class PngProblem { None, Missing, Undecodable, TooLarge };

struct CheckedPng {
  PngProblem problem = PngProblem::None;
  // One line for the console, naming the file and what is wrong with it; empty when fine.
  std::string reason;
  int width = 0, height = 0;  // from the header, when it could be read
  // ARGB8888 pixels; set only when problem is None.
  SurfacePtr pixels;

  explicit operator bool() const { return problem == PngProblem::None; }
};

// Reads only the signature and the header: the size a PNG claims, or why it cannot be one. Never decodes.
CheckedPng checkPngHeader(const std::filesystem::path& file, int maxSide = kMaxPictureSide);

// The header check, then the whole decode. A file that is missing, is no PNG, is cut short or damaged, or
// claims more than maxSide pixels a side comes back with its problem and no pixels. The file is only read.
CheckedPng loadCheckedPng(const std::filesystem::path& file, int maxSide = kMaxPictureSide);
// The same for a picture already in memory; name stands for the file in the reason.
CheckedPng loadCheckedPng(const unsigned char* bytes, size_t size, const std::string& name,
                          int maxSide = kMaxPictureSide);

}  // namespace eng
