#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"

namespace skarvel {
class App;
}

namespace skarvel::services {

// more: who made the game.
eng::GroupPtr buildAbout(App& app, eng::SceneContext& ctx);

}  // namespace skarvel::services
