#include "flight/colour_chooser.h"

#include "app/app.h"
#include "engine/core/random.h"

namespace skarvel::flight {

namespace {
// Press feedback by scale; acts on release.
void pressButton(eng::Image* b, std::function<void()> act) {
  b->setTouchHandler([b, act = std::move(act)](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      b->setScale(0.9);
    } else if (e.phase == eng::TouchPhase::Ended) {
      b->setScale(1);
      act();
    }
  });
}

// The chooser and the buttons that would start or leave the run go away while it is open.
void setButtons(FlightScene& s, bool shown) {
  for (eng::Image* o : {s.chooserButton.get(), s.menuButton.get(), s.goButton.get(), s.flyButton.get()})
    if (o) o->setVisible(shown);
}

// Eighteen draws: red, green and blue of swatch 1, then of swatch 2, and so on.
void mixColours(FlightScene& s) {
  for (int i = 0; i < 6; ++i) {
    auto& c = s.swatchColours[i];
    for (int& v : c) v = eng::randomRange(0, 255);
    s.swatches[i]->setFill(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
  }
}

void closeChooser(FlightScene& s) {
  s.chooserPanel->removeSelf();
  s.chooserPanel.reset();
  for (auto& w : s.swatches) w.reset();
  s.mixButton.reset();
  setButtons(s, true);
}

void choose(FlightScene& s, int i) {
  const auto& c = s.swatchColours[i];
  auto& rec = s.app->settings();
  rec.set("ColorR", c[0]);
  rec.set("ColorG", c[1]);
  rec.set("ColorB", c[2]);
  s.app->save();
  s.colourFill->setFill(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
  closeChooser(s);
}
}  // namespace

void makeColourChooser(FlightScene& s) {
  if (!s.entry->colourChooser) return;
  s.chooserButton = eng::newImage("change_bg_color.png");
  s.chooserButton->setPosition(400, 90);
  FlightScene* sp = &s;
  pressButton(s.chooserButton.get(), [sp] { openColourChooser(*sp); });
}

void openColourChooser(FlightScene& s) {
  if (s.chooserPanel) return;
  setButtons(s, false);
  FlightScene* sp = &s;
  s.chooserPanel = eng::newGroup();

  // Reaches below the screen; only its top edge shows.
  auto grey = eng::newRect(0, 120, 800, 480);
  grey->setAnchor(0, 0);
  grey->setPosition(0, 120);
  grey->setFill(50, 50, 50);
  s.chooserPanel->insert(grey);

  for (int i = 0; i < 6; ++i) {
    auto w = eng::newRoundedRect(kSwatchCentres[i][0], kSwatchCentres[i][1], 100, 100, 30);
    w->setStroke(255, 255, 255, 3);
    // At the touch-down, the first event that reaches it.
    w->setTouchHandler([sp, i](const eng::TouchEvent&) { choose(*sp, i); });
    s.swatches[i] = w;
    s.chooserPanel->insert(w);
  }
  mixColours(s);

  s.mixButton = eng::newImage("mix.png");
  s.mixButton->setPosition(400, 430);
  pressButton(s.mixButton.get(), [sp] { mixColours(*sp); });
  s.chooserPanel->insert(s.mixButton);

  s.root->insert(s.chooserPanel);
}

}  // namespace skarvel::flight
