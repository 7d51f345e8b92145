/*
 * Builds the open palette as one group of controls and passes touches back to its owner. A swatch
 * or the close button calls a hook, and that hook may destroy the palette in the middle of the
 * touch. The slider needs no hook: it writes the width straight into the shared brush.
 */
#include "worlds/designer/palette.h"

#include "app/desktop_controls.h"
#include "engine/core/random.h"
#include "engine/widgets/button.h"
#include "worlds/designer/layout.h"

namespace skarvel::designer {

namespace {

eng::Color toColor(const Rgb& c) { return {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255}; }
}  // namespace

// Swatch centres lie 113 apart around x 400, so squares 100 wide leave gaps of 13; the last, at
// 739, ends at 789 on a screen 800 wide.
Palette::Palette(eng::SceneContext& ctx, eng::Group& into, Brush& brush, PaletteHooks hooks)
    : panel_(eng::newGroup()),
      hooks_(std::move(hooks)),
      swatches_{{{-339, 100, Role::Canvas, true},
                 {-226, 100, Role::Canvas, true},
                 {-113, 100, Role::Canvas, true},
                 {0, 50, Role::Brush, false},
                 {113, 50, Role::Brush, true},
                 {226, 50, Role::Brush, true},
                 {339, 50, Role::Brush, true}}} {
  // From y 200 to the bottom of the screen.
  auto cover = eng::newRect(kCentreX, 340, 800, 280);
  cover->setFill(50, 50, 50);
  panel_->insert(cover);

  auto close = eng::newImage("color_hide.png");
  close->control = "control.palette.close";
  close->setPosition(kCentreX, kCentreY - 68);
  close->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) hooks_.closeAsked();
  });
  panel_->insert(close);

  slider_ = std::make_unique<WidthSlider>(ctx, *panel_, brush, kCentreX, kCentreY + 125);

  for (Swatch& s : swatches_) {
    s.rect = eng::newRoundedRect(kCentreX + s.offset, kCentreY + 30, 100, 100, s.cornerRadius);
    s.rect->name = swatchName(int(&s - swatches_.data()) + 1);
    s.rect->control = "control.palette.swatch." + std::to_string(&s - swatches_.data() + 1);
    s.rect->setStroke(235, 235, 235, 3);
    // Points into the member array, which stays put because a palette can be neither copied nor
    // moved.
    Swatch* sp = &s;
    s.rect->setTouchHandler([this, sp](const eng::TouchEvent& e) {
      if (e.phase != eng::TouchPhase::Began) return;
      // The hook closes the palette, and this with it: nothing may follow the call.
      if (sp->role == Role::Canvas)
        hooks_.canvasPicked(sp->colour);
      else
        hooks_.brushPicked(sp->colour);
    });
    panel_->insert(s.rect);
  }
  roll();

  auto mix = eng::newImage("mix.png");
  mix->control = "control.palette.mix";
  mix->setPosition(kCentreX, kCentreY + 190);
  eng::makePressable(*mix, [this] { roll(); });
  panel_->insert(mix);

  into.insert(panel_);
}

Palette::~Palette() {
  // The slider takes away its frame handler and its own pieces while the panel still stands.
  slider_.reset();
  panel_->removeSelf();
}

void Palette::roll() {
  for (Swatch& s : swatches_) {
    if (s.random) {
      for (int& v : s.colour) v = eng::randomRange(0, 255);
    } else {
      // This is a brush swatch, so picking it paints over earlier strokes in the canvas's own
      // colour, like an eraser.
      s.colour = hooks_.storedCanvasColour();
    }
    s.rect->fill = toColor(s.colour);
  }
}

}  // namespace skarvel::designer
