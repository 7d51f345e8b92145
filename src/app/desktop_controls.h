#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/input/bindings.h"

namespace skarvel {

// The desktop's keys and pad buttons, each a finger on one of the game's own controls, which are named by
// their pictures. Every rule of the touch controls holds as it is.
void bindDesktopControls(eng::Bindings& b);

// The one-line key legends, shown only where the player has a keyboard.
extern const char* const kFlightKeyLegend;
extern const char* const kMenuKeyLegend;
// A legend line centred on (400, y), or nullptr without a keyboard.
std::shared_ptr<eng::Text> makeKeyLegend(bool keyboard, const char* text, double y);

}  // namespace skarvel
