// The program's icon: the jet over the sky, on a rounded tile for the desktop's menus and the browser's
// home-screen icons; the maskable one fills its square, since the phone cuts its own shape out of it.
#include "generators.h"

namespace artgen {

namespace {

// The tile of 256 units drawn into a square of `size` pixels; `bleed` paints the sky to the edges and
// keeps the jet and the UFO within the middle four fifths, where every mask shape leaves them.
Canvas Icon(int size, bool bleed) {
  constexpr double kUnits = 256;
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  cairo_scale(cr, size / kUnits, size / kUnits);
  if (bleed) {
    cairo_rectangle(cr, 0, 0, kUnits, kUnits);
    VerticalGradient(cr, 0, kUnits, {{0, Hex(0x1b3f73)}, {0.6, pal::kSky}, {1, Hex(0xf2c27a)}});
    cairo_fill(cr);
    cairo_translate(cr, kUnits * 0.1, kUnits * 0.1);
    cairo_scale(cr, 0.8, 0.8);
  } else {
    RoundRect(cr, 8, 8, kUnits - 16, kUnits - 16, 44);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    VerticalGradient(cr, 8, kUnits - 8, {{0, Hex(0x1b3f73)}, {0.6, pal::kSky}, {1, Hex(0xf2c27a)}});
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 176, 70);
  cairo_scale(cr, 0.7, 0.7);
  cairo_translate(cr, -kUfoW / 2.0, -kUfoH / 2.0);
  DrawUfo(cr, 0);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, kUnits / 2.0, 150);
  cairo_rotate(cr, -0.18);
  cairo_scale(cr, 1.55, 1.55);
  cairo_translate(cr, -kJetW / 2.0, -kJetH / 2.0);
  DrawJet(cr, 1, 0);
  cairo_restore(cr);
  if (!bleed) {
    cairo_restore(cr);
    RoundRect(cr, 8, 8, kUnits - 16, kUnits - 16, 44);
    Outline(cr, 6);
  }
  return c;
}

}  // namespace

void MakeIcon(Registry& reg) {
  reg.Image("skarvel_icon.png", Icon(256, false));
  // The page's icons (published beside it, not packed with the game's assets).
  reg.Image("web_icon_192.png", Icon(192, false));
  reg.Image("web_icon_512.png", Icon(512, false));
  reg.Image("web_icon_maskable_512.png", Icon(512, true));
}

}  // namespace artgen
