/*
 * Builds the jet selection screen and handles what its tiles lead to. The tiles go into an
 * ItemPicker, which reports a chosen or a locked number; choosing stores the jet and changes
 * scene, while a locked one opens a purchase dialog. Settings are saved before each change of
 * scene that follows a choice or a purchase.
 */
#include "app/app.h"
#include "app/chrome.h"
#include "app/desktop_controls.h"
#include "screens/item_picker.h"
#include "screens/screens.h"
#include "settings/defaults.h"

namespace skarvel::screens {

namespace {

// Shares one number range with the jets, which use 1 to 5, so a new jet must not take 6.
constexpr int kCustomWorldItem = 6;

struct JetOffer {
  int number;
  const char* key;
  const char* unlocked;
  const char* locked;
  const char* title;
  const char* message;
  double price;
};

// Mini jet is the cheapest though it stands last.
const JetOffer kOffers[] = {
    {2, "PlaneTwo", "plane_2.png", "plane_2L.png", "AIR FORCE", "UNLOCK AIR FORCE JET FOR $ 250000?", 250000},
    {3, "PlaneThree", "plane_3.png", "plane_3L.png", "SPACE SHUTTLE", "UNLOCK SPACE SHUTTLE FOR $ 500000?",
     500000},
    {4, "PlaneFour", "plane_4.png", "plane_4L.png", "AIR FORCE 2", "UNLOCK AIR FORCE 2 FOR $ 750000?",
     750000},
    {5, "Plane5", "plane_5.png", "plane_5L.png", "MINI JET", "UNLOCK MINI JET FOR $ 100000?", 100000},
};

std::string flightImage(int jet) { return "jet" + std::to_string(jet) + ".png"; }

// Null for jet 1 and the custom world, which are not for sale.
const JetOffer* offer(int jet) {
  for (auto& o : kOffers)
    if (o.number == jet) return &o;
  return nullptr;
}

// The dialog keeps a reference to the offer until it is answered, so pass an entry of kOffers,
// which lives as long as the program.
void offerJet(App& app, const JetOffer& o) {
  app.engine.dialogs.showAlert(o.title, o.message, {"YES", "NO"}, "NO", [&app, &o](const eng::AlertEvent& e) {
    if (e.action != "clicked" || e.index != 1) return;
    // The balance is checked when the answer comes, not when the alert opened.
    if (!Wallet(app).trySpend(o.price)) {
      showNotEnoughCoins(app);
      return;
    }
    // The picker compares this stored name with the offer's unlocked name, so writing it is what
    // opens the tile next time.
    app.settings().set(o.key, o.unlocked);
    app.settings().set("Jet", flightImage(o.number));
    app.save();
    app.engine.scenes.gotoScene("upgrade_items");
  });
}

}  // namespace

eng::GroupPtr buildMenu(App& app, eng::SceneContext& ctx) {
  Chrome c = buildChrome(app, {.title = "SELECT JET", .getCoins = true, .banner = Banner::Bottom});
  addButton(*c.content, "control.about", "more_btn.png", 150, 390,
            [&app] { app.engine.scenes.gotoScene("more"); });

  PickerOptions p;
  p.control = "control.jet";
  p.strip = true;
  p.items.push_back({kCustomWorldItem, 200, "terrain_8.png", "", ""});
  p.items.push_back({1, 600, "plane_1.png", "", ""});
  // Tile centres run on from here in steps of 400: 1000, 1400, 1800 and 2200.
  double x = 1000;
  for (auto& o : kOffers) {
    // The tile shows whatever the lock key names.
    p.items.push_back({o.number, x, app.settings().stringOr(o.key, ""), o.unlocked, o.locked,
                       std::string(settings::findDefault(o.key)->text)});
    x += 400;
  }
  // Played when next is pressed with nothing chosen: tiles rest at 0.8, so jet 1 grows back from
  // 0.7 and the custom world shrinks from 1.0.
  p.hint = {{1, 0.7}, {kCustomWorldItem, 1.0}};
  p.onNext = [&app](int chosen) {
    if (chosen == kCustomWorldItem) {
      app.settings().set("Jet", flightImage(1));
      app.settings().set("world", "world_8");
      app.save();
      app.engine.scenes.gotoScene("custom_design");
      return;
    }
    app.settings().set("Jet", flightImage(chosen));
    app.save();
    app.engine.scenes.gotoScene("upgrade_items");
  };
  p.onBuy = [&app](int locked) {
    if (const JetOffer* o = offer(locked)) offerJet(app, *o);
  };
  // The buttons call back into the picker, so it is handed to the scene context to outlive this
  // function.
  ctx.keep<ItemPicker>(ctx, *c.content, std::move(p));
  if (auto legend = makeKeyLegend(app.engine.keyboard, kMenuKeyLegend, 335)) c.content->insert(legend);
  return c.view;
}

}  // namespace skarvel::screens
