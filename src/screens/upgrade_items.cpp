/*
 * Sells upgrades for four jet attributes, each a settings key whose stored text is one of five
 * listed values. Touching an icon selects it, the upgrade button opens an alert, and a yes writes
 * the next value, takes the coins and reloads the screen. Nothing reports changes to the display:
 * a frame handler compares the stored level with the shown one and redraws when they differ. The
 * builder fills the widget arrays before it adds that handler, which uses them unchecked.
 */
#include <array>

#include "app/app.h"
#include "app/chrome.h"
#include "engine/time/frame_set.h"
#include "screens/item_picker.h"
#include "screens/screens.h"

namespace skarvel::screens {

namespace {

constexpr int kLevels = 5;
constexpr double kStartPrice = 100000;
constexpr double kIconRest = 0.93;
constexpr double kRowY = 435;

struct Upgrade {
  const char* control;
  const char* icon;
  double x;
  const char* key;
  // Values in buying order: a purchase stores the entry after the current one, so the position,
  // not the size of the number, decides what comes next.
  std::array<const char*, kLevels> levels;
  const char* title;
  const char* message;
};

// Jet weight runs downwards: a lighter jet has a smaller body.
const Upgrade kUpgrades[] = {
    {"control.upgrade.fuel",
     "inapp_gas.png",
     100,
     "FuelTime",
     {"150", "250", "350", "450", "550"},
     "FUEL",
     "Increase Fuel efficiency for $"},
    {"control.upgrade.shield",
     "inapp_shield.png",
     300,
     "ShieldTime",
     {"150", "250", "350", "450", "550"},
     "SHIELD",
     "Increase Shield efficiency for $"},
    {"control.upgrade.rocket",
     "inapp_bullet.png",
     500,
     "TwoBulletQuantity",
     {"10", "50", "100", "500", "1000"},
     "ROCKET",
     "Increase Rocket quantity for $"},
    {"control.upgrade.weight",
     "inapp_jet.png",
     700,
     "JetHeaviness",
     {"26", "24", "22", "20", "18"},
     "JET WEIGHT",
     "Decrease Jet weight for better maneuverability $"},
};
constexpr int kCount = 4;

// Index 0..4 of the stored value in its list, or -1 for a value that is none of them (a number, say).
int levelIndex(App& app, const Upgrade& u) {
  for (int i = 0; i < kLevels; ++i)
    if (app.settings().equals(u.key, u.levels[i])) return i;
  return -1;
}

// Price of the step up from a level index: 100000 from index 0, 400000 from index 3. The last
// index has no step to sell.
double priceAt(int index) { return (index + 1) * kStartPrice; }

struct Shop {
  App& app;
  eng::SceneContext& ctx;
  // Items count from 1 here and in the handlers, so 0 can mean that no icon is chosen yet; the
  // arrays are read at item - 1.
  int chosenItem = 0;
  std::array<double, kCount> price{kStartPrice, kStartPrice, kStartPrice, kStartPrice};
  std::array<std::shared_ptr<eng::Image>, kCount> icons;
  std::array<std::shared_ptr<eng::Rect>, kCount> bars;
  std::array<std::shared_ptr<eng::Text>, kCount> levelLabels, priceLabels;
  // The level each upgrade's bar and labels show; what they show follows from it alone.
  std::array<int, kCount> shown{-1, -1, -1, -1};
  std::shared_ptr<eng::Image> upgradeButton;
  eng::FrameHandler refresh;
  Bouncer bouncer;

  Shop(App& a, eng::SceneContext& c) : app(a), ctx(c), bouncer(c) {}

  // The display follows the record frame by frame rather than being told of changes.
  void update() {
    for (int i = 0; i < kCount; ++i) {
      int lv = levelIndex(app, kUpgrades[i]);
      // An off-list value keeps whatever the row shows, at first the level 1 look from the
      // builder. An unchanged level costs no redraw.
      if (lv < 0 || lv == shown[i]) continue;
      shown[i] = lv;
      if (lv < 2)
        bars[i]->setFill(255, 0, 0);
      else if (lv < 4)
        bars[i]->setFill(255, 255, 0);
      else
        bars[i]->setFill(0, 255, 0);
      // Index 2 gives 3 / 5 = 0.6, or 78 of the bar's 130 units; the cast keeps the division from
      // being done in integers.
      bars[i]->setXScale((lv + 1) / double(kLevels));
      levelLabels[i]->setText("Level " + std::to_string(lv + 1) + " / 5");
      // At the top level the price keeps its old number and just the label is emptied; press stops
      // before that number could be offered.
      if (lv < kLevels - 1) {
        price[i] = priceAt(lv);
        priceLabels[i]->setText(coinText(price[i]) + " $");
      } else {
        priceLabels[i]->setText("");
      }
    }
  }

  void leave(const std::string& to) {
    // The handler goes first, so update no longer runs for a screen that is being left.
    ctx.frames.remove(refresh);
    app.engine.scenes.gotoScene(to);
  }

  void offer(int item) {
    const Upgrade& u = kUpgrades[item - 1];
    app.engine.dialogs.showAlert(u.title, u.message + coinText(price[item - 1]), {"YES", "NO"}, "NO",
                                 [this, item](const eng::AlertEvent& e) {
                                   if (e.action == "clicked" && e.index == 1) buy(item);
                                 });
  }

  void buy(int item) {
    const Upgrade& u = kUpgrades[item - 1];
    // This is the price update last worked out from the stored level, the same source the alert
    // text used.
    double cost = price[item - 1];
    Wallet wallet(app);
    if (!wallet.canAfford(cost)) {
      showNotEnoughCoins(app, [this] { ctx.frames.remove(refresh); });
      return;
    }
    // A value off the list is left alone and costs nothing; the screen is still rebuilt.
    int lv = levelIndex(app, u);
    // The balance was checked above, so the new value is written first and paid for next. Neither
    // happens at the last level or off the list.
    if (lv >= 0 && lv < kLevels - 1) {
      app.settings().set(u.key, u.levels[lv + 1]);
      wallet.trySpend(cost);
    }
    app.save();
    leave("upgrade_items");
  }

  void press() {
    // With nothing chosen there is no item to offer, so the icons bounce instead of an alert
    // opening.
    if (chosenItem == 0) {
      for (auto& icon : icons) bouncer.bounce(icon, 1.0, kIconRest);
      return;
    }
    // An off-list value gives -1, which is not the last index, so the alert still opens for it.
    if (levelIndex(app, kUpgrades[chosenItem - 1]) == kLevels - 1) return;  // complete
    offer(chosenItem);
  }

  void touchIcon(int item, const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      bouncer.set(icons[item - 1], kIconRest);
    } else if (e.phase == eng::TouchPhase::Ended) {
      // The whole row goes back to rest before the chosen icon is enlarged; the other way round,
      // the chosen one would shrink too.
      for (auto& icon : icons) bouncer.set(icon, kIconRest);
      bouncer.attention(upgradeButton, 1.15);
      bouncer.set(icons[item - 1], 1);
      chosenItem = item;
    }
  }
};

}  // namespace

eng::GroupPtr buildUpgradeItems(App& app, eng::SceneContext& ctx) {
  Chrome c = buildChrome(app, {.title = "UPGRADE ITEMS", .banner = Banner::Top});
  // The handlers below capture the address of this object, so it must stay in place for as long as
  // they can fire.
  Shop& shop = ctx.keep<Shop>(app, ctx);
  eng::Group& g = *c.content;

  for (int i = 0; i < kCount; ++i) {
    const Upgrade& u = kUpgrades[i];
    // A dim track shows how far the bar has still to grow.
    auto track = eng::newRect(u.x, 255, 130, 50);
    track->setFill(8, 16, 34, 150);
    track->setStroke(120, 150, 190, 1);
    g.insert(track);
    // Bars grow to the right from a fixed left edge.
    auto bar = eng::newRect(0, 0, 130, 50);
    bar->setAnchor(0, 1);
    // The track is centred on u.x, 255 and measures 130 by 50, so its lower left corner is u.x -
    // 65, 280: for fuel at x 100, that is 35, 280.
    bar->setPosition(u.x - 65, 280);
    bar->setFill(255, 0, 0);
    bar->setXScale(0.2);
    g.insert(bar);
    shop.bars[i] = bar;
    shop.levelLabels[i] = eng::newText("Level 1 / 5", u.x, 310, "Antonio", 25);
    g.insert(shop.levelLabels[i]);
    shop.priceLabels[i] = eng::newText(coinText(kStartPrice) + " $", u.x, 345, "Antonio", 27);
    g.insert(shop.priceLabels[i]);
  }
  for (int i = 0; i < kCount; ++i) {
    auto icon = eng::newImage(kUpgrades[i].icon);
    icon->control = kUpgrades[i].control;
    icon->setPosition(kUpgrades[i].x, 195);
    icon->setScale(kIconRest);
    icon->setTouchHandler([s = &shop, item = i + 1](const eng::TouchEvent& e) { s->touchIcon(item, e); });
    g.insert(icon);
    shop.icons[i] = icon;
  }

  addButton(g, "control.toJets", "plane_btn.png", 150, kRowY, [s = &shop] { s->leave("menu"); });
  shop.upgradeButton =
      addButton(g, "control.upgrade", "upgrade_btn.png", 400, kRowY, [s = &shop] { s->press(); });
  shop.bouncer.guard(shop.upgradeButton);
  addButton(g, "control.next", "next_btn.png", 650, kRowY, [s = &shop] { s->leave("terrain"); });

  shop.refresh = eng::makeFrameHandler("upgradeRefresh", [s = &shop] { s->update(); });
  shop.refresh->settles = true;  // it only follows the record
  ctx.frames.add(shop.refresh);
  return c.view;
}

}  // namespace skarvel::screens
