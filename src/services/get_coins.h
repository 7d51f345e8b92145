#pragma once
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"

namespace skarvel {
class App;
}

namespace skarvel::services {

// buy_gold: three one-time rewards for following the publisher.
eng::GroupPtr buildGetCoins(App& app, eng::SceneContext& ctx);

}  // namespace skarvel::services
