#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"

namespace skarvel {
class App;
}

// The road from the start screen into a world.
namespace skarvel::screens {

eng::GroupPtr buildMenu(App& app, eng::SceneContext& ctx);          // menu: jet selection
eng::GroupPtr buildUpgradeItems(App& app, eng::SceneContext& ctx);  // upgrade_items
eng::GroupPtr buildTerrain(App& app, eng::SceneContext& ctx);       // terrain: world selection
eng::GroupPtr buildSpeed(App& app, eng::SceneContext& ctx);         // speed
eng::GroupPtr buildPleaseWait(App& app, eng::SceneContext& ctx);    // please_wait: loading

}  // namespace skarvel::screens
