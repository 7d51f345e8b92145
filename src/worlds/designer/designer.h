#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "worlds/designer/brush.h"

namespace skarvel {
class App;
namespace settings {
class Record;
}
}  // namespace skarvel

namespace skarvel::designer {

// The drawn jet, in the documents directory: written by Save, flown in world 8.
inline constexpr const char* kDesignFile = "customJet.png";
// The screen region Save takes, in content units: the canvas less a thin margin at each side.
inline constexpr int kCaptureX = 5, kCaptureY = 80, kCaptureW = 790, kCaptureH = 320;

// The stored canvas colour (white where a key is missing), each part held to 0..255.
Rgb storedCanvasColour(const settings::Record& rec);

// The designer screen, scene `custom_design`.
eng::GroupPtr buildDesigner(App& app, eng::SceneContext& ctx);

}  // namespace skarvel::designer
