/*
 * Lets the player repaint the backdrop from six random swatches. The chooser button opens a panel,
 * mixColours fills `colours` and the swatches together, and a touched swatch has its colour saved,
 * put on the backdrop and the panel taken down. `panel` doubles as the open flag, set while the
 * chooser is up and reset on closing.
 */
#include "flight/colour_chooser.h"

#include "app/app.h"
#include "app/desktop_controls.h"
#include "engine/core/random.h"
#include "engine/widgets/button.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
// The chooser and the buttons that would start or leave the run go away while it is open.
void setButtons(FlightScene& s, bool shown) {
  // The chooser button stays null in worlds whose entry does not offer it, so each pointer is
  // tested before use.
  for (eng::Image* o : {s.chooser.button.get(), s.controls.menuButton.get(), s.controls.goButton.get(),
                        s.jet.flyButton.get()})
    if (o) o->setVisible(shown);
}

// Eighteen draws: red, green and blue of swatch 1, then of swatch 2, and so on.
void mixColours(ColourChooser& c) {
  for (int i = 0; i < 6; ++i) {
    auto& rgb = c.colours[i];
    for (int& v : rgb) v = eng::randomRange(0, 255);
    c.swatches[i]->setFill(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
  }
}

void closeChooser(FlightScene& s) {
  ColourChooser& c = s.chooser;
  c.panel->removeSelf();
  // Without this reset openColourChooser would take the panel for still open and return at once.
  c.panel.reset();
  for (auto& w : c.swatches) w.reset();
  c.mixButton.reset();
  setButtons(s, true);
}

void choose(FlightScene& s, int i) {
  const auto& rgb = s.chooser.colours[i];
  auto& rec = s.app->settings();
  rec.set("ColorR", rgb[0]);
  rec.set("ColorG", rgb[1]);
  rec.set("ColorB", rgb[2]);
  // The same three numbers go to the settings and the fill, so the colour on screen matches the
  // one saved.
  s.app->save();
  s.backdrop.colourFill->setFill(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2]));
  closeChooser(s);
}
}  // namespace

void makeColourChooser(FlightScene& s) {
  if (!s.entry->colourChooser) return;
  s.chooser.button = eng::newImage("change_bg_color.png");
  s.chooser.button->control = "control.chooser.open";
  s.chooser.button->setPosition(400, 90);
  FlightScene* sp = &s;
  eng::makePressable(*s.chooser.button, [sp] { openColourChooser(*sp); });
}

void openColourChooser(FlightScene& s) {
  ColourChooser& c = s.chooser;
  if (c.panel) return;
  setButtons(s, false);
  FlightScene* sp = &s;
  c.panel = eng::newGroup();

  // Reaches below the screen; only its top edge shows.
  auto grey = eng::newRect(0, 120, 800, 480);
  grey->setAnchor(0, 0);
  grey->setPosition(0, 120);
  grey->setFill(50, 50, 50);
  c.panel->insert(grey);

  for (int i = 0; i < 6; ++i) {
    auto w = eng::newRoundedRect(kSwatchCentres[i][0], kSwatchCentres[i][1], 100, 100, 30);
    w->name = swatchName(i + 1);
    w->control = "control.chooser.swatch." + std::to_string(i + 1);
    w->setStroke(255, 255, 255, 3);
    // At the touch-down, the first event that reaches it.
    w->setTouchHandler([sp, i](const eng::TouchEvent&) { choose(*sp, i); });
    c.swatches[i] = w;
    c.panel->insert(w);
  }
  // Only after the loop: mixColours paints through all six swatch pointers, which are null until
  // then.
  mixColours(c);

  c.mixButton = eng::newImage("mix.png");
  c.mixButton->control = "control.chooser.mix";
  c.mixButton->setPosition(400, 430);
  ColourChooser* cp = &c;
  eng::makePressable(*c.mixButton, [cp] { mixColours(*cp); });
  c.panel->insert(c.mixButton);
  // makeKeyLegend may give null, and then the panel simply has no legend.
  if (auto legend = makeKeyLegend(s.app->engine.keyboard, kChooserKeyLegend, 375)) c.panel->insert(legend);

  s.root->insert(c.panel);
}

}  // namespace skarvel::flight
