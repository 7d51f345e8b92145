#include "app/app.h"
#include "app/chrome.h"
#include "screens/item_picker.h"
#include "screens/screens.h"

namespace skarvel::screens {

namespace {
constexpr int kCustomWorldTile = 8;
constexpr int kStandardWorlds = 7;
}  // namespace

eng::GroupPtr buildTerrain(App& app, eng::SceneContext& ctx) {
  Chrome c = buildChrome(app, {.title = "SELECT WORLD", .getCoins = true, .banner = Banner::Bottom});
  addButton(*c.content, "control.toJets", "plane_btn.png", 150, 390,
            [&app] { app.engine.scenes.gotoScene("menu"); });

  // Every world is open: the tiles show their unlocked pictures whatever the world keys hold.
  PickerOptions p;
  p.control = "control.world";
  p.strip = true;
  p.items.push_back({kCustomWorldTile, 200, "terrain_8.png", "", ""});
  for (int w = 1; w <= kStandardWorlds; ++w)
    p.items.push_back({w, 200 + 400.0 * w, "terrain_" + std::to_string(w) + ".png", "", ""});
  p.hint = {{1, 0.7}, {kCustomWorldTile, 1.0}};
  p.onNext = [&app](int chosen) {
    // The jet chosen on the jet screen stays, also for the custom world.
    app.settings().set("world", "world_" + std::to_string(chosen));
    app.save();
    app.engine.scenes.gotoScene(chosen == kCustomWorldTile ? "custom_design" : "speed");
  };
  ctx.keep<ItemPicker>(ctx, *c.content, std::move(p));
  return c.view;
}

}  // namespace skarvel::screens
