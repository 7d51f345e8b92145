#pragma once
#include <array>

namespace skarvel::designer {

using Rgb = std::array<int, 3>;

// What the finger paints with. Not stored: every visit starts with the same brush.
struct Brush {
  Rgb colour{150, 100, 50};
  int width = 5;
};

}  // namespace skarvel::designer
