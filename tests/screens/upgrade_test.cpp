/*
 * Checks the upgrade shop by opening it with chosen settings, letting a frame pass so that its
 * refresh handler fills the display, and then tapping. Buying takes three steps in order: choose
 * an icon, press the upgrade button, answer the alert. kRows holds the texts and values expected
 * for the four upgrades, and displayAt reads back what the screen shows for one of them. Purchases
 * are judged by the settings file as well as by the rebuilt screen.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// The values in levels run from level 1 to level 5, so index i holds level i + 1 and the upgrade
// from it writes levels[i + 1].
struct Row {
  const char* icon;
  const char* key;
  std::vector<const char*> levels;
  const char* title;
  const char* message;
};

// The order is that of the icons on screen: row i stands at x = 100 + 200 * i, which the tests use
// to find its display. JetHeaviness is the row whose values fall as the level rises.
const Row kRows[] = {
    {"inapp_gas.png",
     "FuelTime",
     {"150", "250", "350", "450", "550"},
     "FUEL",
     "Increase Fuel efficiency for $"},
    {"inapp_shield.png",
     "ShieldTime",
     {"150", "250", "350", "450", "550"},
     "SHIELD",
     "Increase Shield efficiency for $"},
    {"inapp_bullet.png",
     "TwoBulletQuantity",
     {"10", "50", "100", "500", "1000"},
     "ROCKET",
     "Increase Rocket quantity for $"},
    {"inapp_jet.png",
     "JetHeaviness",
     {"26", "24", "22", "20", "18"},
     "JET WEIGHT",
     "Decrease Jet weight for better maneuverability $"},
};

// The bar, level label and price label under the icon at x.
struct Display {
  // Stays null when no bar matches, so check it before use.
  eng::Rect* bar = nullptr;
  std::string level, price;
};

// Finds the parts by position. The bar is the left-anchored rectangle whose edge lies 65 left of
// the icon, at 35 for the icon at 100; the labels are centred on the icon, with the level at y 310
// and the price at y 345. If several objects match, the last one wins, and a label that is not
// found leaves its string empty.
Display displayAt(Harness& h, double x) {
  Display d;
  for (auto* o : h.all()) {
    if (o->kind() == eng::Kind::Rect && o->anchorX() == 0 && std::abs(o->x() - (x - 65)) < 1e-9)
      d.bar = static_cast<eng::Rect*>(o);
    if (o->kind() == eng::Kind::Text && std::abs(o->screenCentre().x - x) < 1e-9) {
      auto* t = static_cast<eng::Text*>(o);
      if (std::abs(o->y() - 310) < 1e-9) d.level = t->text();
      if (std::abs(o->y() - 345) < 1e-9) d.price = t->text();
    }
  }
  return d;
}

// The order matters: the first tap chooses the icon, and the second presses the upgrade button,
// which opens no alert while nothing is chosen.
void pressUpgrade(Harness& h, const char* icon) {
  h.tapImage(icon);
  h.tap(400, 435);
}

TEST(UpgradeShop, DisplayFollowsEachLevel) {
  // Width is the level divided by five, so level 3 gives 0.6. The price is that of the next step,
  // hence empty at level 5.
  struct Look {
    uint8_t r, g, b;
    double width;
    const char* price;
  } looks[] = {{255, 0, 0, 0.2, "100000 $"},
               {255, 0, 0, 0.4, "200000 $"},
               {255, 255, 0, 0.6, "300000 $"},
               {255, 255, 0, 0.8, "400000 $"},
               {0, 255, 0, 1.0, ""}};
  for (int lv = 0; lv < 5; ++lv) {
    SCOPED_TRACE(lv + 1);
    nlohmann::json changes;
    // All four upgrades are put at the same level, so one screen checks that look in every column.
    for (auto& r : kRows) changes[r.key] = r.levels[lv];
    auto h = openAt("upgrade_items", changes);
    h->frames(1);
    for (int i = 0; i < 4; ++i) {
      Display d = displayAt(*h, 100 + 200 * i);
      ASSERT_TRUE(d.bar);
      EXPECT_EQ(d.bar->fill.r, looks[lv].r);
      EXPECT_EQ(d.bar->fill.g, looks[lv].g);
      EXPECT_EQ(d.bar->fill.b, looks[lv].b);
      EXPECT_DOUBLE_EQ(d.bar->xScale(), looks[lv].width);
      EXPECT_DOUBLE_EQ(d.bar->x(), 100 + 200 * i - 65);  // the left edge stays put
      EXPECT_EQ(d.level, "Level " + std::to_string(lv + 1) + " / 5");
      EXPECT_EQ(d.price, looks[lv].price);
    }
  }
}

TEST(UpgradeShop, CompleteUpgradeOffersNothing) {
  // Coins are plentiful here, so only the finished level can be what keeps the alert away.
  auto h = openAt("upgrade_items", {{"ShieldTime", "550"}, {"Coin", 5000000}});
  h->frames(1);
  pressUpgrade(*h, "inapp_shield.png");
  EXPECT_TRUE(h->alert().is_null());
  EXPECT_EQ(h->scene(), "upgrade_items");
}

TEST(UpgradeShop, BuyingStepsToTheNextLevelAndRebuilds) {
  struct Case {
    int row;
    int from;  // level index held
  } cases[] = {{0, 0}, {1, 2}, {2, 1}, {2, 3}, {3, 0}, {3, 3}};
  for (auto& c : cases) {
    const Row& r = kRows[c.row];
    SCOPED_TRACE(std::string(r.key) + " " + r.levels[c.from]);
    // Leaving level n costs n times 100000: index 2 is level 3 and costs 300000.
    double price = (c.from + 1) * 100000.0;
    auto h = openAt("upgrade_items", {{r.key, r.levels[c.from]}, {"Coin", price}});
    h->frames(1);
    pressUpgrade(*h, r.icon);
    EXPECT_EQ(h->alert()["title"], r.title);
    // The cast matters: to_string of a double would add six decimals, giving 100000.000000.
    EXPECT_EQ(h->alert()["message"], r.message + std::to_string(int(price)));
    EXPECT_EQ(h->alert()["buttons"], (nlohmann::json{"YES", "NO"}));
    h->answerAlert(1);
    auto file = h->fileSettings();
    EXPECT_EQ(file[r.key], r.levels[c.from + 1]);
    EXPECT_EQ(file["Coin"], 0);
    // Rebuilt: the new level, the new balance and nothing chosen.
    EXPECT_EQ(h->scene(), "upgrade_items");
    h->frames(1);
    EXPECT_EQ(displayAt(*h, 100 + 200 * c.row).level, "Level " + std::to_string(c.from + 2) + " / 5");
    EXPECT_TRUE(h->text("0"));
    // With the choice cleared by the rebuild, the button answers with the hint instead of an
    // alert.
    h->tap(400, 435);
    EXPECT_TRUE(h->alert().is_null());
    EXPECT_DOUBLE_EQ(scaleOf(*h, r.icon), 1);  // the hint
  }
}

TEST(UpgradeShop, TooFewCoinsChangeNothing) {
  // "24" is level 2, whose upgrade costs 200000, so the balance is one coin short.
  auto h = openAt("upgrade_items", {{"JetHeaviness", "24"}, {"Coin", 199999}});
  h->frames(1);
  auto before = h->fileSettings();
  pressUpgrade(*h, "inapp_jet.png");
  h->answerAlert(1);
  EXPECT_EQ(h->alert()["title"], "NOT ENOUGH COINS");
  EXPECT_EQ(h->fileSettings(), before);
  // The three ways out of the purchase follow: YES then OK, NO, and YES then the second button,
  // which leads to the coin shop. None of them may touch the file.
  h->answerAlert(1);
  EXPECT_EQ(h->scene(), "upgrade_items");
  pressUpgrade(*h, "inapp_jet.png");
  h->answerAlert(2);
  EXPECT_EQ(h->fileSettings(), before);
  EXPECT_EQ(h->scene(), "upgrade_items");
  pressUpgrade(*h, "inapp_jet.png");
  h->answerAlert(1);
  h->answerAlert(2);
  EXPECT_EQ(h->scene(), "buy_gold");
  EXPECT_EQ(h->fileSettings(), before);
}

TEST(UpgradeShop, ValueOffTheListKeepsTheFirstLookAndTakesNoCoins) {
  // The number 150 is not the string "150" of the list, so it matches no level. The display stays
  // as for level 1 and the alert names that price, yet YES changes neither value nor coins.
  auto h = openAt("upgrade_items", {{"FuelTime", 150}, {"Coin", 100000}});
  h->frames(2);
  Display d = displayAt(*h, 100);
  EXPECT_DOUBLE_EQ(d.bar->xScale(), 0.2);
  EXPECT_EQ(d.bar->fill.r, 255);
  EXPECT_EQ(d.level, "Level 1 / 5");
  EXPECT_EQ(d.price, "100000 $");
  pressUpgrade(*h, "inapp_gas.png");
  EXPECT_EQ(h->alert()["message"], "Increase Fuel efficiency for $100000");
  h->answerAlert(1);
  EXPECT_EQ(h->scene(), "upgrade_items");
  EXPECT_EQ(h->fileSettings()["FuelTime"], 150);
  EXPECT_EQ(h->fileSettings()["Coin"], 100000);
}

TEST(UpgradeShop, IconsAndHint) {
  auto h = openAt("upgrade_items");
  for (auto& r : kRows) EXPECT_DOUBLE_EQ(scaleOf(*h, r.icon), 0.93);
  h->tap(400, 435);  // nothing chosen: the hint
  for (auto& r : kRows) EXPECT_DOUBLE_EQ(scaleOf(*h, r.icon), 1);
  h->waitMs(1050);
  for (auto& r : kRows) EXPECT_NEAR(scaleOf(*h, r.icon), 0.93, 1e-9);
  // A choice made while the hint plays keeps its look.
  h->tap(400, 435);
  h->frames(3);
  // Shield is chosen before the hint has run out, so the end of the hint must not shrink it back
  // to 0.93.
  h->tapControl("control.upgrade.shield");
  h->waitMs(1050);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "inapp_shield.png"), 1);

  eng::Vec2 c = h->image("inapp_bullet.png")->screenCentre();
  // The choice is made on release: the icon keeps 0.93 while the finger is down and grows to 1
  // when it lifts.
  h->touch(TouchPhase::Began, c.x, c.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "inapp_bullet.png"), 0.93);
  h->touch(TouchPhase::Ended, c.x, c.y);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "inapp_bullet.png"), 1);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "upgrade_btn.png"), 1.15);
  // Choosing another icon drops the earlier choice, and the alert then belongs to the new one.
  h->tapControl("control.upgrade.fuel");
  EXPECT_DOUBLE_EQ(scaleOf(*h, "inapp_bullet.png"), 0.93);
  h->tap(400, 435);
  EXPECT_EQ(h->alert()["title"], "FUEL");
}

TEST(UpgradeShop, RefreshFollowsTheRecordUntilTheScreenIsLeft) {
  auto h = openAt("upgrade_items");
  h->frames(1);
  EXPECT_EQ(h->dump()["frameHandlers"], (nlohmann::json{"upgradeRefresh"}));
  // Changes the record behind the open screen; "450" is the fourth value, so the next frame must
  // show level 4.
  h->settings().set("ShieldTime", "450");
  h->frames(1);
  EXPECT_EQ(displayAt(*h, 300).level, "Level 4 / 5");
  // Leaving needs no choice and no purchase.
  for (auto [button, to] : {std::pair{"control.toJets", "menu"}, std::pair{"control.next", "terrain"}}) {
    auto shop = openAt("upgrade_items");
    shop->tapControl(button);
    EXPECT_EQ(shop->scene(), to);
    // The refresh handler has to go with the screen, or it would keep running in the next scene.
    EXPECT_EQ(shop->dump()["frameHandlers"], nlohmann::json::array());
  }
}

}  // namespace
}  // namespace skarvel::test
