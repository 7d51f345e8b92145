#pragma once

namespace skarvel {

class App;

// The side screens: buy_gold, watch_video and more.
void registerSideScenes(App& app);

}  // namespace skarvel
