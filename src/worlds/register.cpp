/*
 * Registers a builder under each world's name and one for the designer screen.
 */
#include "worlds/register.h"

#include "app/app.h"
#include "flight/flight_scene.h"
#include "worlds/catalogue.h"
#include "worlds/designer/designer.h"

namespace skarvel {

void registerWorldScenes(App& app) {
  for (int i = 1; i <= 8; ++i) {
    std::string name = "world_" + std::to_string(i);
    // The name is captured by copy, since the loop's string is gone when the scene is built later.
    app.engine.scenes.registerScene(name, [&app, name](eng::SceneContext& ctx) {
      return flight::buildFlightScene(app, ctx, worlds::entryForScene(name));
    });
  }
  app.engine.scenes.registerScene(
      "custom_design", [&app](eng::SceneContext& ctx) { return designer::buildDesigner(app, ctx); });
}

}  // namespace skarvel
