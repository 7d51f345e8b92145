#include "app/app.h"
#include "engine/time/frame_set.h"
#include "screens/screens.h"

namespace skarvel::screens {

namespace {
constexpr double kLoadingMs = 1000;
}

eng::GroupPtr buildPleaseWait(App& app, eng::SceneContext& ctx) {
  // The engine clears to black under every screen, so nothing here needs to set the background.
  auto g = eng::newGroup();
  auto word = eng::newText("Loading", app.centerX, app.centerY, "Antonio", 65);
  word->setScale(0.7);
  g->insert(word);
  auto big = eng::newImage("loaderBig.png");
  big->setPosition(app.centerX, app.centerY);
  big->setRotation(-180);
  g->insert(big);
  auto small = eng::newImage("loaderSmall.png");
  small->setPosition(app.centerX, app.centerY);
  g->insert(small);

  auto spin = eng::makeFrameHandler("loaderSpin", [b = big.get(), s = small.get()] {
    b->setRotation(b->rotation() + 5);
    s->setRotation(s->rotation() + 4);
  });
  ctx.frames.add(spin);
  ctx.timers.after(kLoadingMs, [&app, &ctx, spin, view = g.get()] {
    ctx.frames.remove(spin);
    view->removeSelf();
    std::string world = app.settings().stringOr("world", "");
    // Only world names are ever stored; anything else goes back to where a world is chosen.
    bool isWorld = world.rfind("world_", 0) == 0 && app.engine.scenes.has(world);
    app.engine.scenes.gotoScene(isWorld ? world : "terrain");
  });
  return g;
}

}  // namespace skarvel::screens
