/*
 * Plays the colour chooser by touch on a flight and compares the swatches on screen with the
 * backdrop and the settings file. A tap at (400, 90) opens the panel, a tap at (400, 430) mixes
 * new colours, and a touch-down on a swatch saves ColorR, ColorG and ColorB, repaints the backdrop
 * and closes the panel. The chooser belongs to the time before the first GO, and the last test
 * holds it to that.
 */
#include "flight/colour_chooser.h"

#include <gtest/gtest.h>

#include "flight_support.h"

namespace skarvel::test {
namespace {

// Where the six swatches stand, as the game's design gives them (not the code's own table).
constexpr double kSwatchAt[6][2] = {{400, 190}, {280, 215}, {520, 215}, {160, 240}, {640, 240}, {400, 310}};

TEST(ColourChooser, OpensOverTheIntroWithSixSwatchesAndTheMixButton) {
  Flight f;
  auto& s = f.s();
  auto& button = *s.chooser.button;
  EXPECT_EQ(button.x(), 400);
  EXPECT_EQ(button.y(), 90);
  // The tap is split in two because the halves differ: the press only shrinks the button to 0.9,
  // and the release opens the panel.
  f.h->touch(eng::TouchPhase::Began, 400, 90);
  EXPECT_DOUBLE_EQ(button.xScale(), 0.9);
  EXPECT_EQ(s.chooser.panel, nullptr);
  f.h->touch(eng::TouchPhase::Ended, 400, 90);
  EXPECT_EQ(button.xScale(), 1);
  ASSERT_NE(s.chooser.panel, nullptr);

  for (eng::Image* o :
       {&button, s.controls.menuButton.get(), s.controls.goButton.get(), s.jet.flyButton.get()})
    EXPECT_FALSE(o->isVisible());
  // Above the whole scene group.
  EXPECT_EQ(s.root->children().back(), s.chooser.panel);
  auto& kids = s.chooser.panel->children();
  ASSERT_EQ(kids.size(), 8u);
  // The grey sheet must be the first child, or it would cover the swatches. The cast is unchecked
  // and relies on that order.
  auto& grey = static_cast<eng::Rect&>(*kids[0]);
  EXPECT_EQ(fillOf(grey), (Rgb{50, 50, 50}));
  EXPECT_EQ(grey.screenCentre().x, 400);
  EXPECT_EQ(grey.screenCentre().y, 120 + 240);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    auto& w = *s.chooser.swatches[i];
    EXPECT_EQ(f.h->control("control.chooser.swatch." + std::to_string(i + 1)), &w);
    EXPECT_EQ(w.kind(), eng::Kind::RoundRect);
    EXPECT_EQ(w.screenCentre().x, kSwatchAt[i][0]);
    EXPECT_EQ(w.screenCentre().y, kSwatchAt[i][1]);
    EXPECT_EQ(w.width(), 100);
    EXPECT_EQ(w.cornerRadius(), 30);
    EXPECT_EQ(w.strokeWidth, 3);
    EXPECT_EQ(fillOf(w), s.chooser.colours[i]);
  }
  EXPECT_EQ(s.chooser.mixButton->y(), 430);
}

TEST(ColourChooser, SavesTheColourOfTheSwatchTouchedAfterSeveralMixes) {
  struct Case {
    int mixes, swatch;
  };
  for (Case c : {Case{0, 0}, Case{3, 5}, Case{7, 3}}) {
    // The seed changes with the case (10, 13, 17), so the mixes do not all start from the same
    // random sequence.
    Flight f({}, 10 + c.mixes);
    auto& s = f.s();
    f.h->tap(400, 90);
    for (int m = 0; m < c.mixes; ++m) {
      // Taken anew for every mix, so one mix that leaves the watched swatch unchanged fails even
      // if a later one changes it.
      Rgb before = fillOf(*s.chooser.swatches[c.swatch]);
      f.h->tap(400, 430);
      EXPECT_NE(fillOf(*s.chooser.swatches[c.swatch]), before);
    }
    // Copied before the touch, because the touch-down closes the panel.
    Rgb shown = fillOf(*s.chooser.swatches[c.swatch]);
    // The swatch acts at the touch-down.
    f.h->touch(eng::TouchPhase::Began, kSwatchAt[c.swatch][0], kSwatchAt[c.swatch][1]);
    auto file = f.h->fileSettings();
    EXPECT_EQ((Rgb{file["ColorR"], file["ColorG"], file["ColorB"]}), shown) << c.mixes;
    EXPECT_EQ(fillOf(*s.backdrop.colourFill), shown);
    EXPECT_EQ(s.chooser.panel, nullptr);
    for (eng::Image* o : {s.chooser.button.get(), s.controls.menuButton.get(), s.controls.goButton.get(),
                          s.jet.flyButton.get()})
      EXPECT_TRUE(o->isVisible());
    // The finger lifts over the place of a swatch that has already gone, which must not bring the
    // panel back.
    f.h->touch(eng::TouchPhase::Ended, kSwatchAt[c.swatch][0], kSwatchAt[c.swatch][1]);
    EXPECT_EQ(s.chooser.panel, nullptr);
  }
}

TEST(ColourChooser, TheNextSceneStartsWithTheChosenColour) {
  Flight f;
  f.h->tap(400, 90);
  Rgb chosen = fillOf(*f.s().chooser.swatches[2]);
  f.h->touch(eng::TouchPhase::Began, 520, 215);
  f.h->engine().scenes.gotoScene("world_1");
  f.h->frames(1);
  // s() is called again here because the scene change replaced the current context, whose state it
  // returns.
  EXPECT_EQ(fillOf(*f.s().backdrop.colourFill), chosen);
}

TEST(ColourChooser, GoneForGoodAfterTheFirstGo) {
  Flight f;
  f.go();
  EXPECT_FALSE(f.s().chooser.button->isVisible());
  f.pause();
  EXPECT_TRUE(f.s().controls.goButton->isVisible());
  EXPECT_FALSE(f.s().chooser.button->isVisible());
  // Taps where the button stood, since a hidden button must also ignore touches.
  f.h->tap(400, 90);
  EXPECT_EQ(f.s().chooser.panel, nullptr);
}

}  // namespace
}  // namespace skarvel::test
