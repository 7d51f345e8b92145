// Things the jet collects or fires: coins, fuel, the shield and the rockets.
#include <algorithm>
#include <cmath>

#include "generators.h"

namespace artgen {

// Paints the coins, fuel can, shield emblem, rockets and shield bubbles as cairo vector shapes,
// layered from the back: dark base, shaded body, ink outline, then highlights. The drawing
// functions take a position and size, so MakePickups and the screens can reuse them at other
// scales. They restore the caller's transform and style on exit, but cairo keeps the current path
// outside that saved state, so callers should arrive with an empty path. MakePickups sizes a
// canvas for each picture, draws on it and moves it into the registry under its file name.
void DrawCoin(cairo_t* cr, double cx, double cy, double r, Rgb metal, const std::string& label) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r - 0.8, 0, 2 * M_PI);
  Set(cr, Darker(metal, 0.45));
  cairo_fill_preserve(cr);
  Outline(cr, 1.5);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.88, 0, 2 * M_PI);
  // The light's focus sits up and left of the centre, about 0.53 r away and so still inside the
  // outer circle. The gradient runs out to r while the face stops at 0.88 r, so the darkest stop
  // is not quite reached.
  RadialGradient(cr, cx, cy, 0, r, {{0, Lighter(metal, 0.45)}, {0.6, metal}, {1, Darker(metal, 0.2)}},
                 cx - r * 0.35, cy - r * 0.4);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  Set(cr, Darker(metal, 0.35), 0.7);
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  if (!label.empty()) {
    // Three or more characters get a smaller size to stay inside the inner ring: at r 24.5, "100"
    // is set at 19.1 and "50" at 23.3.
    double size = r * (label.size() >= 3 ? 0.78 : 0.95);
    // The pale copy goes down first, slightly right and below. The dark copy then covers all but
    // its lower right edge, which makes the number look pressed into the metal.
    Text(cr, label, cx + r * 0.03, cy + r * 0.05, {.size = size, .fill = Lighter(metal, 0.55)});
    Text(cr, label, cx, cy, {.size = size, .fill = Darker(metal, 0.5)});
  } else {
    // a star stamped in the middle
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int pass = 0; pass < 2; ++pass) {
      cairo_new_path(cr);
      for (int i = 0; i < 5; ++i) {
        // `a` is an outer point and `b` the inner notch 36 degrees further on. Angles start at -90
        // degrees, which is straight up because y grows downwards; the next outer point is at -18.
        double a = -M_PI / 2 + i * 2 * M_PI / 5, b = a + M_PI / 5;
        double o = pass == 0 ? r * 0.04 : 0;
        cairo_line_to(cr, o + r * 0.5 * std::cos(a), o + r * 0.5 * std::sin(a));
        cairo_line_to(cr, o + r * 0.21 * std::cos(b), o + r * 0.21 * std::sin(b));
      }
      cairo_close_path(cr);
      Set(cr, pass == 0 ? Lighter(metal, 0.55) : Darker(metal, 0.4));
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  // shine
  cairo_arc(cr, cx, cy, r * 0.8, M_PI * 1.08, M_PI * 1.42);
  // The arc runs from about 194 to 256 degrees, the upper left of the coin, to agree with the
  // palette's light direction.
  Set(cr, {1, 1, 1}, 0.7);
  cairo_set_line_width(cr, std::max(1.2, r * 0.09));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The can is drawn in a box 44 by 56 units, centred on (cx, cy) and scaled by h / 56. Outline
// widths scale with it, so a smaller can also has thinner ink.
void DrawFuelCan(cairo_t* cr, double cx, double cy, double h) {
  cairo_save(cr);
  double s = h / 56.0;
  cairo_translate(cr, cx - 22 * s, cy - 28 * s);
  cairo_scale(cr, s, s);
  // spout
  cairo_move_to(cr, 6, 12);
  cairo_line_to(cr, 3, 4);
  cairo_line_to(cr, 11, 1.5);
  cairo_line_to(cr, 15, 9);
  cairo_close_path(cr);
  // The spout is finished before the body so that the body covers its lower right corner.
  ShadeFill(cr, Hex(0xf0c04a), 1, 12);
  Outline(cr, 1.4);
  cairo_new_path(cr);
  // body with a cut-away top corner
  cairo_move_to(cr, 14, 6);
  cairo_line_to(cr, 38, 6);
  cairo_arc(cr, 38, 11, 5, -M_PI / 2, 0);
  cairo_line_to(cr, 43, 50);
  cairo_arc(cr, 38, 50, 5, 0, M_PI / 2);
  cairo_line_to(cr, 8, 55);
  cairo_arc(cr, 8, 50, 5, M_PI / 2, M_PI);
  cairo_line_to(cr, 3, 17);
  // Closing the path draws the slanted cut from (3, 17) to (14, 6); the other three corners are
  // arcs of radius 5.
  cairo_close_path(cr);
  ShadeFill(cr, pal::kRed, 6, 55, 0.3, 0.35);
  Outline(cr, 1.8);
  cairo_new_path(cr);
  // handle slots
  for (int i = 0; i < 3; ++i) {
    RoundRect(cr, 20 + i * 6.5, 9, 4.5, 7, 2);
    Set(cr, Darker(pal::kCrimson, 0.5));
    cairo_fill(cr);
  }
  // embossed cross
  for (int pass = 0; pass < 2; ++pass) {
    // The dark copy lies one unit right and below the light one, the reverse of the coin's stamp,
    // so the cross looks raised.
    double o = pass == 0 ? 1 : 0;
    cairo_move_to(cr, 11 + o, 23 + o);
    cairo_line_to(cr, 36 + o, 48 + o);
    cairo_move_to(cr, 36 + o, 23 + o);
    cairo_line_to(cr, 11 + o, 48 + o);
    Set(cr, pass == 0 ? Darker(pal::kCrimson, 0.3) : Lighter(pal::kRed, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 6, 20);
  cairo_line_to(cr, 6, 46);
  Set(cr, {1, 1, 1}, 0.4);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawShieldEmblem(cairo_t* cr, double cx, double cy, double h, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  double w = h * 0.82;
  cairo_move_to(cr, 0, -h / 2);
  // The outline runs clockwise from the top point, and the last two curves mirror the first two.
  // The shoulders sit at -0.42 h, a little below the point at -0.5 h.
  cairo_curve_to(cr, w * 0.25, -h * 0.38, w * 0.4, -h * 0.4, w / 2, -h * 0.42);
  cairo_curve_to(cr, w / 2, h * 0.05, w * 0.3, h * 0.32, 0, h / 2);
  cairo_curve_to(cr, -w * 0.3, h * 0.32, -w / 2, h * 0.05, -w / 2, -h * 0.42);
  cairo_curve_to(cr, -w * 0.4, -h * 0.4, -w * 0.25, -h * 0.38, 0, -h / 2);
  cairo_close_path(cr);
  ShadeFill(cr, c, -h / 2, h / 2, 0.4, 0.35);
  Outline(cr, std::max(1.2, h * 0.05));
  cairo_new_path(cr);
  // left half catches the light
  cairo_move_to(cr, 0, -h * 0.38);
  cairo_line_to(cr, 0, h * 0.38);
  cairo_curve_to(cr, -w * 0.24, h * 0.24, -w * 0.38, h * 0.02, -w * 0.38, -h * 0.32);
  cairo_close_path(cr);
  Set(cr, {1, 1, 1}, 0.3);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawRocket(cairo_t* cr, double x, double y, double len, double thick, Rgb body, Rgb tip) {
  // (x, y): the tail end on the centre line; points right. The fins reach 1.6 half-thicknesses out.
  cairo_save(cr);
  double r = thick / 2;
  // Thin rockets keep some colour inside their ink edge.
  double ink = std::min(1.1, thick * 0.2);
  // exhaust
  cairo_move_to(cr, x + len * 0.14, y - r * 0.55);
  cairo_line_to(cr, x - len * 0.02, y);
  cairo_line_to(cr, x + len * 0.14, y + r * 0.55);
  cairo_close_path(cr);
  LinearGradient(cr, x + len * 0.14, 0, x, 0, {{0, pal::kYellow}, {1, pal::kOrange, 0.2}});
  cairo_fill(cr);
  // fins
  for (int s : {-1, 1}) {
    // The fins start inside the body's edge, at 0.6 r, and are drawn first, so the body hides
    // their roots.
    cairo_move_to(cr, x + len * 0.2, y + s * r * 0.6);
    cairo_line_to(cr, x + len * 0.12, y + s * r * 1.6);
    cairo_line_to(cr, x + len * 0.36, y + s * r * 0.7);
    cairo_close_path(cr);
    ShadeFill(cr, tip, y - r * 1.6, y + r * 1.6);
    Outline(cr, std::min(1.0, thick * 0.18));
    cairo_new_path(cr);
  }
  // body and nose
  cairo_move_to(cr, x + len * 0.14, y - r);
  cairo_line_to(cr, x + len * 0.7, y - r);
  cairo_curve_to(cr, x + len * 0.88, y - r, x + len * 0.98, y - r * 0.3, x + len, y);
  cairo_curve_to(cr, x + len * 0.98, y + r * 0.3, x + len * 0.88, y + r, x + len * 0.7, y + r);
  cairo_line_to(cr, x + len * 0.14, y + r);
  cairo_close_path(cr);
  ShadeFill(cr, body, y - r, y + r, 0.5, 0.35);
  // `ink` follows the thickness up to a cap: 4.3 thick gives 0.86, and 5.5 or more gives 1.1.
  Outline(cr, ink);
  cairo_new_path(cr);
  cairo_save(cr);
  // The clip starts at 0.72 of the length but the nose path closes at 0.7, so the vertical closing
  // edge and its ink are cut away. The nose curves repeat those of the body and must change
  // together with them.
  cairo_rectangle(cr, x + len * 0.72, y - r - 1, len * 0.3, thick + 2);
  cairo_clip(cr);
  cairo_move_to(cr, x + len * 0.7, y - r);
  cairo_curve_to(cr, x + len * 0.88, y - r, x + len * 0.98, y - r * 0.3, x + len, y);
  cairo_curve_to(cr, x + len * 0.98, y + r * 0.3, x + len * 0.88, y + r, x + len * 0.7, y + r);
  cairo_close_path(cr);
  ShadeFill(cr, tip, y - r, y + r, 0.4, 0.35);
  Outline(cr, ink);
  cairo_restore(cr);
  // Restoring drops the clip but not the path, which has to be cleared separately before the
  // highlight.
  cairo_new_path(cr);
  cairo_move_to(cr, x + len * 0.18, y - r * 0.45);
  cairo_line_to(cr, x + len * 0.68, y - r * 0.45);
  Set(cr, {1, 1, 1}, 0.6);
  cairo_set_line_width(cr, std::max(0.8, r * 0.35));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {

// The shield: a see-through bubble of radius 60 with a bright rim.
Canvas ShieldBall(Rgb tint) {
  Canvas c(120, 120);
  cairo_t* cr = c.cr();
  // Half of the 2.5 rim stroke falls outside R, so the bubble reaches 59.75 and just fits the 60
  // available.
  const double R = 58.5;
  cairo_arc(cr, 60, 60, R, 0, 2 * M_PI);
  RadialGradient(cr, 60, 60, 0, R,
                 {{0, tint, 0.05}, {0.7, tint, 0.16}, {0.92, tint, 0.45}, {1, Lighter(tint, 0.4), 0.85}});
  cairo_fill(cr);
  // faint hexagon weave
  cairo_save(cr);
  cairo_arc(cr, 60, 60, R - 2, 0, 2 * M_PI);
  cairo_clip(cr);
  const double hs = 9;
  for (int row = -8; row <= 8; ++row) {
    for (int col = -8; col <= 8; ++col) {
      // Flat-topped hexagons: columns are 13.5 apart, rows about 15.6, and odd columns drop by
      // half a row. For negative odd columns `col % 2` is -1, which still counts as true.
      double x = 60 + col * hs * 1.5,
             y = 60 + row * hs * std::sqrt(3.0) + (col % 2 ? hs * std::sqrt(3.0) / 2 : 0);
      double d = std::hypot(x - 60, y - 60) / R;
      if (d > 1.05) continue;
      cairo_new_path(cr);
      for (int k = 0; k < 6; ++k)
        cairo_line_to(cr, x + hs * std::cos(k * M_PI / 3), y + hs * std::sin(k * M_PI / 3));
      cairo_close_path(cr);
      // The weave strengthens with the square of the distance, from alpha 0.06 at the centre to
      // 0.28 at R, leaving the middle clear.
      Set(cr, Lighter(tint, 0.5), 0.06 + 0.22 * d * d);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
  cairo_arc(cr, 60, 60, R, 0, 2 * M_PI);
  Set(cr, Lighter(tint, 0.6), 0.9);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // highlight on the upper left
  cairo_save(cr);
  // The path keeps its tilted 18 by 9 shape after the restore. The gradient is set afterwards, in
  // plain canvas units; inside the scaled space its radius of 18 would be stretched as well.
  cairo_translate(cr, 40, 34);
  cairo_rotate(cr, -0.6);
  cairo_scale(cr, 18, 9);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  RadialGradient(cr, 40, 34, 0, 18, {{0, {1, 1, 1}, 0.75}, {1, {1, 1, 1}, 0}});
  cairo_fill(cr);
  cairo_arc(cr, 60, 60, R - 6, M_PI * 0.15, M_PI * 0.45);
  Set(cr, {1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  return c;
}

}  // namespace

void MakePickups(Registry& reg) {
  struct CoinLook {
    const char* name;
    const char* label;
    Rgb metal;
  };
  for (const CoinLook& k :
       {CoinLook{"coin_50.png", "50", Hex(0xd98c4a)}, CoinLook{"coin_100.png", "100", Hex(0xc4cfdc)},
        CoinLook{"coin_500.png", "500", pal::kGold}}) {
    Canvas c(50, 50);  // body: circle of radius 25
    // The coin's dark disc has radius 23.7 and its outline adds 0.75, so it ends at 24.45 within
    // the 25 available.
    DrawCoin(c.cr(), 25, 25, 24.5, k.metal, k.label);
    reg.Image(k.name, std::move(c));
  }
  {
    Canvas c(44, 44);
    DrawCoin(c.cr(), 22, 22, 21.5, pal::kGold, "");
    reg.Image("gold.png", std::move(c));
  }
  {
    Canvas c(46, 58);
    DrawFuelCan(c.cr(), 23, 29, 56);
    reg.Image("fuel_gallon.png", std::move(c));
  }
  reg.Image("e_ball.png", ShieldBall(pal::kCyan));
  reg.Image("e_ball_Red.png", ShieldBall(Hex(0xff4a4a)));
  {
    // The shield pickup: a small glowing orb with the shield emblem.
    Canvas c(52, 52);
    cairo_t* cr = c.cr();
    RadialGradient(cr, 26, 26, 0, 26, {{0, pal::kCyan, 0.5}, {1, pal::kCyan, 0}});
    cairo_paint(cr);
    RoundBody(cr, 26, 25, 19, Hex(0x2a8fd6));
    DrawShieldEmblem(cr, 26, 25, 24, pal::kCyan);
    reg.Image("e_ball0.png", std::move(c));
  }
  // A rocket's body is its picture's rectangle and the launch is one fixed push, so the picture's area
  // sets its speed: 7500 / area units per frame. Both must cross the mothership's column (its right edge
  // at x 715) from the jet's x 150 within their 400 ms life, 23 steps: an area of about 300 at most.
  {
    // The margins count towards the area: 7500 / (36 * 7) is 29.8, so even empty space added to
    // the canvas slows the rocket.
    Canvas c(36, 7);  // 29.8 units a frame: its nose passes x 850
    // The drawing nearly fills the canvas: the flame starts at x 0.5, the nose ends at 35.7, and
    // the fins span y 0.06 to 6.94.
    DrawRocket(c.cr(), 1.2, 3.5, 34.5, 4.3, pal::kSteel, pal::kRed);
    reg.Image("rocket_one.png", std::move(c));
  }
  {
    Canvas c(40, 7);  // the special one, 26.8 units a frame: its tail passes x 745
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 22, 3.5);
    // Here the path and gradient share the scaled space, so the glow fades evenly towards the edge
    // of a 36 by 7 ellipse.
    cairo_scale(cr, 18, 3.5);
    RadialGradient(cr, 0, 0, 0, 1, {{0, pal::kYellow, 0.6}, {1, pal::kYellow, 0}});
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    DrawRocket(cr, 1.5, 3.5, 38, 4.3, pal::kYellow, pal::kOrange);
    reg.Image("rocket_two.png", std::move(c));
  }
}

}  // namespace artgen
