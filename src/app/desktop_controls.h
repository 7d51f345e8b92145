#pragma once
#include "engine/input/bindings.h"

namespace skarvel {

// The desktop's keys and pad buttons, each a finger on one of the game's own controls, which are named by
// their pictures. Every rule of the touch controls holds as it is.
void bindDesktopControls(eng::Bindings& b);

// The one-line key legends shown on a desktop with a keyboard.
extern const char* const kFlightKeyLegend;
extern const char* const kMenuKeyLegend;

}  // namespace skarvel
