/*
 * Builds the screen where one of four speeds is picked and, for the last three, unlocked with
 * coins. One table drives it: a row gives the tile, its settings key and the two speed values it
 * stores. The picker calls back with a tile number, which leads either to saving the speeds and
 * going on to please_wait, or to an alert that can spend coins and reload the screen.
 */
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/chrome.h"
#include "screens/item_picker.h"
#include "screens/screens.h"
#include "settings/defaults.h"

namespace skarvel::screens {

namespace {

// What an unlock takes is the amount its alert names.
constexpr double kSpeedPrice = 100000;

struct Speed {
  int number;
  double x;
  const char* key;  // null: never locked
  const char* unlocked;
  const char* locked;
  double objectSpeed, sceneSpeed;
};

// Numbers run from 1 in row order, because the callbacks find a row as kSpeeds[number - 1]; a new
// or moved row must keep that match.
const Speed kSpeeds[] = {
    {1, 100, nullptr, "speed_1.png", "", 5, 10},
    {2, 300, "speedTwo", "speed_2.png", "speed_2L.png", 10, 15},
    {3, 500, "speedThree", "speed_3.png", "speed_3L.png", 15, 20},
    {4, 700, "speedFour", "speed_4.png", "speed_4L.png", 20, 25},
};

struct WorldSpeeds {
  std::string_view world;
  std::vector<int> hidden;
};

// Each world offers only the speeds it is made for; a world not listed offers all four.
const WorldSpeeds kHidden[] = {
    {"world_1", {3, 4}}, {"world_2", {3, 4}}, {"world_3", {1, 3, 4}},
    {"world_4", {1}},    {"world_5", {1}},    {"world_6", {1, 2}},
};

void offerSpeed(App& app, const Speed& s) {
  app.engine.dialogs.showAlert("UNLOCK SPEED", "UNLOCK SPEED FOR $ 100000 ", {"YES", "NO"}, "NO",
                               [&app, &s](const eng::AlertEvent& e) {
                                 if (e.action != "clicked" || e.index != 1) return;
                                 // The spend comes before the key is written, so a refused spend
                                 // leaves the speed locked.
                                 if (!Wallet(app).trySpend(kSpeedPrice)) {
                                   showNotEnoughCoins(app);
                                   return;
                                 }
                                 app.settings().set(s.key, s.unlocked);
                                 app.save();
                                 app.engine.scenes.gotoScene("speed");
                               });
}

}  // namespace

eng::GroupPtr buildSpeed(App& app, eng::SceneContext& ctx) {
  Chrome c = buildChrome(app, {.title = "SELECT SPEED", .getCoins = true, .banner = Banner::Bottom});
  addButton(*c.content, "control.toWorlds", "terrain_btn.png", 150, 390,
            [&app] { app.engine.scenes.gotoScene("terrain"); });

  PickerOptions p;
  p.control = "control.speed";
  for (auto& s : kSpeeds) {
    // A keyed row also needs an entry in the defaults, since the result of findDefault is
    // dereferenced at once.
    if (s.key)
      p.items.push_back({s.number, s.x, app.settings().stringOr(s.key, ""), s.unlocked, s.locked,
                         std::string(settings::findDefault(s.key)->text)});
    else
      p.items.push_back({s.number, s.x, s.unlocked, "", ""});
  }
  p.hint = {{1, 0.7}, {2, 0.9}, {3, 0.9}, {4, 1.0}};
  p.onNext = [&app](int chosen) {
    const Speed& s = kSpeeds[chosen - 1];
    app.settings().set("objectSpeed", s.objectSpeed);
    app.settings().set("sceneSpeed", s.sceneSpeed);
    app.save();
    app.engine.scenes.gotoScene("please_wait");
  };
  p.onBuy = [&app](int locked) { offerSpeed(app, kSpeeds[locked - 1]); };
  auto& picker = ctx.keep<ItemPicker>(ctx, *c.content, std::move(p));

  // Hiding works on tiles the picker already has: world_3 hides 1, 3 and 4 and so offers speed 2
  // alone.
  for (auto& w : kHidden)
    if (app.settings().equals("world", w.world))
      for (int n : w.hidden) picker.hideTile(n);
  return c.view;
}

}  // namespace skarvel::screens
