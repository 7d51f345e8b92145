#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/input/bindings.h"

namespace skarvel {

// The desktop's keys and pad buttons, each a finger on one of the game's own controls, found by their
// ids (DisplayObject::control). Every rule of the touch controls holds as it is.
void bindDesktopControls(eng::Bindings& b);

// The one-line key legends, shown only where the player has a keyboard.
extern const char* const kFlightKeyLegend;
extern const char* const kMenuKeyLegend;
extern const char* const kGameOverKeyLegend;  // with kNewJetKeyLegend after it in world 8
extern const char* const kNewJetKeyLegend;
extern const char* const kLevelCompleteKeyLegend;
extern const char* const kChooserKeyLegend;
extern const char* const kDesignerKeyLegend;
// The label of the colour chooser's and the palette's swatch n, from 1, left to right (their number keys
// press them by their ids).
std::string swatchName(int n);
// A legend line centred on (400, y), or nullptr without a keyboard.
std::shared_ptr<eng::Text> makeKeyLegend(bool keyboard, const char* text, double y);

}  // namespace skarvel
