#include "screens/register.h"

#include "app/app.h"
#include "screens/screens.h"

namespace skarvel {

void registerFrontEndScenes(App& app) {
  auto add = [&app](const char* name, eng::GroupPtr (*build)(App&, eng::SceneContext&)) {
    app.engine.scenes.registerScene(name, [&app, build](eng::SceneContext& ctx) { return build(app, ctx); });
  };
  add("menu", screens::buildMenu);
  add("upgrade_items", screens::buildUpgradeItems);
  add("terrain", screens::buildTerrain);
  add("speed", screens::buildSpeed);
  add("please_wait", screens::buildPleaseWait);
}

}  // namespace skarvel
