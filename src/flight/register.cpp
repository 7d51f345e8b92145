/*
 * Registers the scenes world_1 to world_8; each builder copies its name but refers to app, which
 * must outlive it.
 */
#include "app/app.h"
#include "flight/flight_scene.h"
#include "flight/world_catalogue.h"

namespace skarvel {

void registerFlightScenes(App& app) {
  for (int i = 1; i <= 8; ++i) {
    std::string name = "world_" + std::to_string(i);
    app.engine.scenes.registerScene(name, [&app, name](eng::SceneContext& ctx) {
      return flight::buildFlightScene(app, ctx, flight::entryForScene(name));
    });
  }
}

}  // namespace skarvel
