#pragma once

namespace skarvel {

class App;

// The front-end road: menu, upgrade_items, terrain, speed and please_wait.
void registerFrontEndScenes(App& app);

}  // namespace skarvel
