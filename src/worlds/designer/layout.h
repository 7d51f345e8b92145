#pragma once

namespace skarvel::designer {

// The designer is laid out around the screen's centre.
inline constexpr double kCentreX = 400, kCentreY = 240;

}  // namespace skarvel::designer
