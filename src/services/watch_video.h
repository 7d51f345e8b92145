#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"

namespace skarvel {
class App;
}

namespace skarvel::services {

// watch_video: the frame and a way back, nothing more.
eng::GroupPtr buildWatchVideo(App& app, eng::SceneContext& ctx);

}  // namespace skarvel::services
