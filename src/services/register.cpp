#include "services/register.h"

#include "app/app.h"
#include "services/about.h"
#include "services/get_coins.h"
#include "services/watch_video.h"

namespace skarvel {

void registerSideScenes(App& app) {
  auto add = [&app](const char* name, eng::GroupPtr (*build)(App&, eng::SceneContext&)) {
    app.engine.scenes.registerScene(name, [&app, build](eng::SceneContext& ctx) { return build(app, ctx); });
  };
  add("buy_gold", services::buildGetCoins);
  add("watch_video", services::buildWatchVideo);
  add("more", services::buildAbout);
}

}  // namespace skarvel
