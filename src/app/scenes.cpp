/*
 * Registers the scenes with the engine's scene manager, which knows them by name and builds them
 * through a callback. Each callback binds the app, so the manager passes only its scene context.
 */
#include "app/app.h"
#include "engine/display/display_object.h"

namespace skarvel {

namespace {
// The "world_" prefix carries meaning: attachKeyboard acts on flight keys only while the current
// scene's name starts with it.
const char* const kSceneNames[] = {"menu",          "upgrade_items", "terrain",     "speed",   "please_wait",
                                   "custom_design", "buy_gold",      "watch_video", "more",    "world_1",
                                   "world_2",       "world_3",       "world_4",     "world_5", "world_6",
                                   "world_7",       "world_8"};
}

eng::GroupPtr buildPlaceholder(App& app, eng::SceneContext&, const std::string& name) {
  auto g = eng::newGroup();
  auto bg = eng::newRect(app.centerX, app.centerY, app.W, app.H);
  bg->setFill(30, 44, 66);
  g->insert(bg);
  auto t = eng::newText(name, app.centerX, app.centerY, "Antonio", 40);
  g->insert(t);
  return g;
}

void registerScene(App& app, const std::string& name, SceneBuild build) {
  app.engine.scenes.registerScene(name, [&app, build](eng::SceneContext& ctx) { return build(app, ctx); });
}

void registerPlaceholders(App& app) {
  for (const char* n : kSceneNames) {
    // An owned copy for the callback, which runs after this loop has moved on.
    std::string name = n;
    app.engine.scenes.registerScene(
        name, [&app, name](eng::SceneContext& ctx) { return buildPlaceholder(app, ctx, name); });
  }
}

}  // namespace skarvel
