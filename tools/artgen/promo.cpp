// The promo picture behind the shared score picture.
//
// The score picture puts "Level N" (Antonio 125, centred on y 80) under the promo and the intro panel
// and title over it in the middle, so the promo keeps its top band clear for the level to show through
// and its action below the panel.
#include <functional>

#include "generators.h"

namespace artgen {

namespace {

// Clear above kClearTo, opaque from kOpaqueFrom; the intro panel starts at y 175.
constexpr double kClearTo = 162, kOpaqueFrom = 178;

Canvas Promo() {
  Canvas c(800, 480);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 480, {{0, Hex(0x2f6ea6)}, {1, Hex(0x8cc7ea)}});
  cairo_paint(cr);
  DrawLevel(cr, 1);
  auto sprite = [&](double cx, double cy, double s, double w, double h, const std::function<void()>& draw) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -w / 2, -h / 2);
    draw();
    cairo_restore(cr);
  };
  for (int i = 0; i < 3; ++i) {
    cairo_save(cr);
    cairo_translate(cr, 250 + i * 80, 378 - i * 12);
    DrawRocket(cr, 0, 0, 46, 8, pal::kSteel, pal::kRed);
    cairo_restore(cr);
  }
  sprite(150, 385, 1.9, kJetW, kJetH, [&] { DrawJet(cr, 1, 0); });
  sprite(505, 340, 0.9, kUfoW, kUfoH, [&] { DrawUfo(cr, 2); });
  sprite(725, 335, 1.3, kUfoW, kUfoH, [&] { DrawUfo(cr, 1); });
  sprite(620, 410, 1.5, kBoomW, kBoomW, [&] { DrawExplosion(cr, 3); });

  // Wipe the top band, with a soft lower edge.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_rectangle(cr, 0, 0, 800, kOpaqueFrom);
  LinearGradient(cr, 0, kClearTo, 0, kOpaqueFrom, {{0, {0, 0, 0}, 1}, {1, {0, 0, 0}, 0}});
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

}  // namespace

void MakePromo(Registry& reg) { reg.Image("tweet_promo.png", Promo()); }

}  // namespace artgen
