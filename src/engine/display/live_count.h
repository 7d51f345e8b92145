#pragma once

namespace eng {

// Display objects alive in the process now, detached ones included: a long test that plays through many
// scenes expects it back where it was each time it returns to the same screen.
inline long liveDisplayObjects = 0;

}  // namespace eng
