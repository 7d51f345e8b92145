/*
 * Checks the screens where the player picks a jet, a world or a speed from tiles, and the buying
 * of locked jets. A tile rests at scale 0.8 and stands at 1 once chosen; an open tile leaves the
 * next button on show, a locked one puts the buy button in its place. The tests follow that path
 * from touch to scale, button, alert, scene and settings file. The jet and world choices are read
 * from the file after next or a purchase has led to another screen. Tiles outside the screen have
 * to be scrolled into view before a tap, which tapTile does.
 */
#include <gtest/gtest.h>

#include "fixtures.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// With no tile chosen, next moves the listed tiles to the given scales at once, and within 1050 ms
// they are back at 0.8. Neither the scene nor the record may change.
TEST(Picker, NextWithNothingChosenPlaysTheHint) {
  struct Case {
    const char* scene;
    std::vector<std::pair<const char*, double>> hint;
  } cases[] = {
      {"menu", {{"plane_1.png", 0.7}, {"terrain_8.png", 1.0}}},
      {"terrain", {{"terrain_1.png", 0.7}, {"terrain_8.png", 1.0}}},
      // world_1 hides speeds 3 and 4: they move all the same and stay hidden.
      {"speed", {{"speed_1.png", 0.7}, {"speed_2.png", 0.9}, {"speed_3.png", 0.9}, {"speed_4.png", 1.0}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.scene);
    auto h = openAt(c.scene);
    auto before = h->fileSettings();
    h->tapControl("control.next");
    for (auto [file, scale] : c.hint) EXPECT_DOUBLE_EQ(scaleOf(*h, file), scale) << file;
    h->waitMs(1050);
    for (auto [file, scale] : c.hint) EXPECT_NEAR(scaleOf(*h, file), 0.8, 1e-9) << file;
    EXPECT_EQ(h->scene(), c.scene);
    EXPECT_EQ(h->fileSettings(), before);
  }
  auto h = openAt("speed");
  h->tapControl("control.next");
  EXPECT_FALSE(shown(*h, "speed_3.png"));
}

// The hint is still running when the jet is chosen. Its way back to 0.8 must let go of the chosen
// tile, which stays at 1, while the untouched world tile settles as usual.
TEST(Picker, ChoiceMadeWhileTheHintPlaysKeepsItsLook) {
  auto h = openAt("menu");
  h->tapControl("control.next");
  h->frames(5);
  h->tapControl("control.jet.1");
  h->waitMs(1050);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "plane_1.png"), 1);
  EXPECT_NEAR(scaleOf(*h, "terrain_8.png"), 0.8, 1e-9);
}

TEST(Picker, TileReactsToEveryTouchEventAndBouncesNext) {
  auto h = openAt("menu");
  eng::Vec2 c = h->image("plane_1.png")->screenCentre();
  for (TouchPhase p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
    // Put back to the resting scale before each phase; otherwise the 1 left by Began would hide a
    // Moved or Ended that does nothing.
    h->image("plane_1.png")->setScale(0.8);
    h->touch(p, c.x, c.y);
    EXPECT_DOUBLE_EQ(scaleOf(*h, "plane_1.png"), 1) << eng::phaseName(p);
    EXPECT_DOUBLE_EQ(scaleOf(*h, "terrain_8.png"), 0.8);
    EXPECT_DOUBLE_EQ(scaleOf(*h, "next_btn.png"), 1.1);
  }
  h->waitMs(1050);
  EXPECT_NEAR(scaleOf(*h, "next_btn.png"), 1, 1e-9);
}

// The bounce has run three frames when the press lands. Three frames later the scale must still be
// 0.9, so the press has to stop the bounce, which would otherwise go on writing its own scale.
TEST(Picker, APressOnABouncingButtonShowsItsPressFeedback) {
  auto h = openAt("menu");
  h->tapControl("control.jet.1");
  h->frames(3);
  eng::Vec2 c = h->image("next_btn.png")->screenCentre();
  h->touch(TouchPhase::Began, c.x, c.y);
  h->frames(3);
  EXPECT_DOUBLE_EQ(scaleOf(*h, "next_btn.png"), 0.9);
}

// A jet counts as unlocked when its key holds the unlocked picture's name, as PlaneTwo does here.
// Choosing it after a locked tile brings next back, and the locked tile returns to 0.8.
TEST(Picker, LockedThenUnlockedJetLeavesWithTheUnlockedOne) {
  auto h = openAt("menu", {{"PlaneTwo", "plane_2.png"}});
  tapTile(*h, "plane_3L.png");
  EXPECT_TRUE(shown(*h, "buy_btn.png"));
  EXPECT_FALSE(shown(*h, "next_btn.png"));
  EXPECT_DOUBLE_EQ(scaleOf(*h, "buy_btn.png"), 1.1);
  tapTile(*h, "plane_2.png");
  EXPECT_TRUE(shown(*h, "next_btn.png"));
  EXPECT_FALSE(shown(*h, "buy_btn.png"));
  EXPECT_DOUBLE_EQ(scaleOf(*h, "plane_3L.png"), 0.8);
  h->tapControl("control.next");
  EXPECT_EQ(h->scene(), "upgrade_items");
  EXPECT_EQ(h->fileSettings()["Jet"], "jet2.png");
}

TEST(Picker, AfterALockedChoiceOnlyBuyCanBePressed) {
  auto h = openAt("menu");
  tapTile(*h, "plane_1.png");
  tapTile(*h, "plane_4L.png");
  // The tap goes by coordinates, not by control, so whichever button takes touches at that spot
  // answers. The purchase alert shows that it is buy, although an open jet was chosen first.
  h->tap(650, 390);
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_EQ(h->alert()["title"], "AIR FORCE 2");
  EXPECT_EQ(h->alert()["message"], "UNLOCK AIR FORCE 2 FOR $ 750000?");
  EXPECT_EQ(h->alert()["buttons"], (nlohmann::json{"YES", "NO"}));
}

// The custom world's tile replaces the jet chosen just before it: the file gets jet1.png, not the
// fourth jet.
TEST(Picker, CustomWorldTileLeadsToTheDesignerWithJetOne) {
  auto h = openAt("menu", {{"PlaneFour", "plane_4.png"}});
  tapTile(*h, "plane_4.png");
  tapTile(*h, "terrain_8.png");
  h->tapControl("control.next");
  EXPECT_EQ(h->scene(), "custom_design");
  EXPECT_EQ(h->fileSettings()["Jet"], "jet1.png");
  EXPECT_EQ(h->fileSettings()["world"], "world_8");
}

// Follows each locked jet through a purchase with exactly its price, then through one that fails
// for a single coin. Alert answers count from 1, so 1 is YES and, on the second alert, 2 is BUY
// COINS.
TEST(Picker, JetPurchase) {
  struct Case {
    const char* key;
    const char* locked;
    const char* unlocked;
    const char* title;
    const char* message;
    double price;
    const char* jet;
  } cases[] = {
      {"PlaneTwo", "plane_2L.png", "plane_2.png", "AIR FORCE", "UNLOCK AIR FORCE JET FOR $ 250000?", 250000,
       "jet2.png"},
      {"PlaneThree", "plane_3L.png", "plane_3.png", "SPACE SHUTTLE", "UNLOCK SPACE SHUTTLE FOR $ 500000?",
       500000, "jet3.png"},
      {"PlaneFour", "plane_4L.png", "plane_4.png", "AIR FORCE 2", "UNLOCK AIR FORCE 2 FOR $ 750000?", 750000,
       "jet4.png"},
      // The cheapest stands last.
      {"Plane5", "plane_5L.png", "plane_5.png", "MINI JET", "UNLOCK MINI JET FOR $ 100000?", 100000,
       "jet5.png"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.key);
    {  // Exactly the price buys the jet, chooses it and leaves nothing.
      auto h = openAt("menu", {{"Coin", c.price}});
      tapTile(*h, c.locked);
      h->tapControl("control.buy");
      EXPECT_EQ(h->alert()["title"], c.title);
      EXPECT_EQ(h->alert()["message"], c.message);
      h->answerAlert(1);
      EXPECT_EQ(h->scene(), "upgrade_items");
      auto file = h->fileSettings();
      EXPECT_EQ(file["Coin"], 0);
      EXPECT_EQ(file[c.key], c.unlocked);
      EXPECT_EQ(file["Jet"], c.jet);
      EXPECT_TRUE(h->text("0"));
      // Going back to the jet screen shows that it now builds the tile from the unlocked name.
      h->tapControl("control.toJets");
      EXPECT_TRUE(h->image(c.unlocked));
      EXPECT_FALSE(h->image(c.locked));
    }
    {  // One coin short changes nothing; "BUY COINS" leads to the get-coins screen.
      // For the first jet this is 249999 against a price of 250000.
      auto h = openAt("menu", {{"Coin", c.price - 1}});
      auto before = h->fileSettings();
      tapTile(*h, c.locked);
      h->tapControl("control.buy");
      h->answerAlert(1);
      EXPECT_EQ(h->alert()["title"], "NOT ENOUGH COINS");
      EXPECT_EQ(h->alert()["message"], "YOU DON'T HAVE ENOUGH COINS");
      EXPECT_EQ(h->alert()["buttons"], (nlohmann::json{"OK", "BUY COINS"}));
      EXPECT_EQ(h->fileSettings(), before);
      h->answerAlert(2);
      EXPECT_EQ(h->scene(), "buy_gold");
      EXPECT_EQ(h->fileSettings(), before);
    }
  }
  // A million covers the dearest jet (750000), so it is the refusal, not the balance, that stops
  // the purchase. Both NO and closing the alert without an answer must leave the record alone, and
  // buy must still work after a NO.
  auto h = openAt("menu", {{"Coin", 1000000}});
  auto before = h->fileSettings();
  tapTile(*h, "plane_2L.png");
  h->tapControl("control.buy");
  h->answerAlert(2);
  EXPECT_EQ(h->scene(), "menu");
  EXPECT_EQ(h->fileSettings(), before);
  h->tapControl("control.buy");
  h->engine().dialogs.dismissAlert();
  EXPECT_EQ(h->fileSettings(), before);
}

TEST(Picker, LockKeyHoldingNeitherNameShowsItAndIgnoresTouches) {
  // A name of a picture is shown as it stands; one of no picture shows the key's default.
  auto h = openAt("menu", {{"PlaneThree", "plane_2.png"}, {"PlaneFour", "plane_9.png"}});
  ASSERT_TRUE(h->image("plane_2.png"));
  EXPECT_TRUE(h->images("plane_9.png").empty());
  for (const char* shownTile : {"plane_2.png", "plane_4L.png"}) {
    tapTile(*h, shownTile);
    EXPECT_DOUBLE_EQ(scaleOf(*h, shownTile), 0.8) << shownTile;
    EXPECT_TRUE(h->alert().is_null());
  }
  // The touches chose nothing, so the buttons stand as they did when the screen opened.
  EXPECT_TRUE(shown(*h, "next_btn.png"));
  EXPECT_FALSE(shown(*h, "buy_btn.png"));
}

// A balance of 0 shows that no world costs anything. World 8 skips the speed screen for the
// designer, and on this screen it keeps the stored jet, unlike the same tile on the jet screen.
TEST(Picker, WorldTilesAreAllOpenAndKeepTheJet) {
  for (int w = 1; w <= 8; ++w) {
    SCOPED_TRACE(w);
    auto h = openAt("terrain", {{"Jet", "jet3.png"}, {"Coin", 0}});
    tapTile(*h, "terrain_" + std::to_string(w) + ".png");
    h->tapControl("control.next");
    EXPECT_EQ(h->scene(), w == 8 ? "custom_design" : "speed");
    EXPECT_EQ(h->fileSettings()["world"], "world_" + std::to_string(w));
    EXPECT_EQ(h->fileSettings()["Jet"], "jet3.png");
  }
}

TEST(Picker, DraggingATileScrollsTheStripAndChoosesTheTile) {
  auto h = openAt("menu");
  auto* jet1 = h->image("plane_1.png");
  h->drag(600, 220, 200, 230);
  // The finger went 400 to the left and the strip with it, taking the tile from 600 to 200. The
  // same touch also chose the tile.
  EXPECT_NEAR(jet1->screenCentre().x, 200, 1e-9);
  EXPECT_DOUBLE_EQ(jet1->xScale(), 1);
  EXPECT_TRUE(shown(*h, "next_btn.png"));
  // A drag above the strip moves nothing.
  h->drag(400, 80, 100, 80);
  EXPECT_NEAR(jet1->screenCentre().x, 200, 1e-9);
  // The strip never leaves its ends.
  h->drag(100, 220, 700, 220);
  // The first pull of 600 would take the tile from 200 to 800, but the strip stops at 600; the
  // second must not move it further.
  h->drag(100, 220, 700, 220);
  EXPECT_NEAR(jet1->screenCentre().x, 600, 1e-9);
}

TEST(Picker, WheelBringsTheLastTileIntoView) {
  struct Case {
    const char* scene;
    const char* first;
    const char* last;
  } cases[] = {{"menu", "terrain_8.png", "plane_5L.png"}, {"terrain", "terrain_8.png", "terrain_7.png"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.scene);
    auto h = openAt(c.scene);
    // Far more wheel than the strip is long, so it has to stop at its end, with the last tile at
    // 600; the opposite turn leaves the first at 200.
    h->engine().wheel(400, 220, 0, -100);
    EXPECT_NEAR(h->image(c.last)->screenCentre().x, 600, 1e-9);
    h->tapImage(c.last);
    EXPECT_DOUBLE_EQ(scaleOf(*h, c.last), 1);
    h->engine().wheel(400, 220, 0, 100);
    EXPECT_NEAR(h->image(c.first)->screenCentre().x, 200, 1e-9);
  }
}

}  // namespace
}  // namespace skarvel::test
