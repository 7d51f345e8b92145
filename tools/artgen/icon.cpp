// The program's icon for the desktop's menus: the jet over the sky, on a rounded tile.
#include "generators.h"

namespace artgen {

void MakeIcon(Registry& reg) {
  constexpr int kSize = 256;
  Canvas c(kSize, kSize);
  cairo_t* cr = c.cr();
  RoundRect(cr, 8, 8, kSize - 16, kSize - 16, 44);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  VerticalGradient(cr, 8, kSize - 8, {{0, Hex(0x1b3f73)}, {0.6, pal::kSky}, {1, Hex(0xf2c27a)}});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 176, 70);
  cairo_scale(cr, 0.7, 0.7);
  cairo_translate(cr, -kUfoW / 2.0, -kUfoH / 2.0);
  DrawUfo(cr, 0);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, kSize / 2.0, 150);
  cairo_rotate(cr, -0.18);
  cairo_scale(cr, 1.55, 1.55);
  cairo_translate(cr, -kJetW / 2.0, -kJetH / 2.0);
  DrawJet(cr, 1, 0);
  cairo_restore(cr);
  cairo_restore(cr);
  RoundRect(cr, 8, 8, kSize - 16, kSize - 16, 44);
  Outline(cr, 6);
  reg.Image("skarvel_icon.png", std::move(c));
}

}  // namespace artgen
