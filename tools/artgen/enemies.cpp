// The enemies and obstacles: UFO, mothership, explosion, asteroid and the two bricks.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "generators.h"

namespace artgen {
namespace {

// Paints the enemies and obstacles as cairo vector shapes and registers each finished canvas as a
// PNG, with a frame count for the animated ones. DrawUfo and DrawExplosion paint one frame in the
// coordinates of a single cell, and MakeEnemies shifts the origin to lay those frames side by
// side. The UFO and the mothership share the same saucer routine, which differs by size, lamp
// phase and a flag for the big hull. Paint order matters throughout, since later shapes cover the
// joins of earlier ones, and fixed random seeds keep details steady.
void Lamp(cairo_t* cr, double x, double y, double r, Rgb c, bool lit) {
  if (lit) {
    RadialGradient(cr, x, y, 0, r * 3, {{0, c, 0.7}, {1, c, 0}});
    cairo_arc(cr, x, y, r * 3, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  RadialGradient(cr, x - r * 0.3, y - r * 0.3, 0, r,
                 {{0, lit ? Rgb{1, 1, 0.9} : Darker(c, 0.3)}, {1, lit ? c : Darker(c, 0.6)}});
  cairo_fill_preserve(cr);
  Outline(cr, 0.8, pal::kInk, 0.8);
  cairo_new_path(cr);
}

// A saucer centred on (cx, cy) with half-width rx; `phase` picks which rim lamps are lit.
void Saucer(cairo_t* cr, double cx, double cy, double rx, int phase, int lamps, bool big) {
  // The vertical measures hang on this, so a saucer scales from rx alone: 44 gives about 10.6 for
  // the UFO and 84 about 20.2 for the mothership.
  double ry = rx * 0.24;
  Rgb hull = big ? Hex(0x5b4aa8) : pal::kPurple, metal = Hex(0xb8c2d6);
  // lower hull
  Ellipse(cr, cx, cy + ry * 0.9, rx * 0.62, ry * 0.95);
  ShadeFill(cr, Darker(hull, 0.15), cy, cy + ry * 2, 0.2, 0.4);
  Outline(cr, 1.3);
  // The fill and outline helpers leave the path in place, so it is cleared here; otherwise the
  // next shape would be added to this one.
  cairo_new_path(cr);
  // emitter under the hull
  Ellipse(cr, cx, cy + ry * 1.6, rx * 0.2, ry * 0.38);
  // The emitter turns yellow only in phase 1, so it blinks once in the UFO's three frames. The
  // mothership passes phase 0 and keeps it cyan.
  RadialGradient(cr, cx, cy + ry * 1.6, 0, rx * 0.2,
                 {{0, phase == 1 ? pal::kYellow : Lighter(pal::kCyan, 0.4)}, {1, pal::kTeal}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.0);
  cairo_new_path(cr);
  // dome
  double dr = rx * (big ? 0.34 : 0.4);
  cairo_move_to(cr, cx - dr, cy - ry * 0.35);
  // The control points lie 1.25 dr above the base, but a cubic curve rises only three quarters of
  // that, so the dome is about 0.94 dr high. Its flat base is hidden later by the main disc.
  cairo_curve_to(cr, cx - dr, cy - ry * 0.35 - dr * 1.25, cx + dr, cy - ry * 0.35 - dr * 1.25, cx + dr,
                 cy - ry * 0.35);
  cairo_close_path(cr);
  RadialGradient(
      cr, cx - dr * 0.35, cy - dr * 0.9, 0, dr * 1.3,
      {{0, Lighter(pal::kCyan, 0.75), 0.95}, {0.5, pal::kCyan, 0.85}, {1, Darker(pal::kTeal, 0.4), 0.95}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.3);
  cairo_new_path(cr);
  if (!big) {
    // the pilot: a round green head with two dark eyes
    double hy = cy - ry * 0.35 - dr * 0.45;
    cairo_arc(cr, cx, hy, dr * 0.36, 0, 2 * M_PI);
    RadialGradient(cr, cx - 1.5, hy - 1.5, 0, dr * 0.4, {{0, Lighter(pal::kGreen, 0.4)}, {1, pal::kLeaf}});
    cairo_fill_preserve(cr);
    Outline(cr, 0.9);
    cairo_new_path(cr);
    for (int s : {-1, 1}) {
      Ellipse(cr, cx + s * dr * 0.15, hy, dr * 0.09, dr * 0.14);
      Set(cr, pal::kInk);
      cairo_fill(cr);
    }
  } else {
    for (int i = -1; i <= 1; ++i) {
      cairo_rectangle(cr, cx + i * dr * 0.55 - 3, cy - ry * 0.35 - dr * 0.62, 6, 4);
      Set(cr, pal::kYellow, 0.9);
      cairo_fill(cr);
    }
  }
  // dome glint
  cairo_arc(cr, cx - dr * 0.45, cy - ry * 0.35 - dr * 0.6, dr * 0.16, 0, 2 * M_PI);
  Set(cr, {1, 1, 1}, 0.8);
  cairo_fill(cr);
  // main disc
  Ellipse(cr, cx, cy, rx, ry);
  VerticalGradient(
      cr, cy - ry, cy + ry,
      {{0, Lighter(metal, 0.6)}, {0.45, metal}, {0.55, Darker(metal, 0.25)}, {1, Darker(metal, 0.5)}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.4);
  cairo_new_path(cr);
  // coloured band through the rim
  cairo_save(cr);
  Ellipse(cr, cx, cy, rx, ry);
  cairo_clip(cr);
  cairo_rectangle(cr, cx - rx, cy - ry * 0.05, rx * 2, ry * 0.55);
  Set(cr, hull);
  cairo_fill(cr);
  cairo_restore(cr);
  // rim lamps run round in three groups
  for (int i = 0; i < lamps; ++i) {
    double t = (i + 0.5) / lamps;
    double x = cx - rx * 0.86 + t * rx * 1.72;
    // The sine lowers the middle lamps so the row follows the front curve of the disc: the offset
    // grows from 0.22 ry towards the ends to 0.52 ry at the centre.
    double y = cy + ry * 0.22 + std::sin(t * M_PI) * ry * 0.3;
    Rgb c = (i % 3 == 0) ? pal::kYellow : (i % 3 == 1 ? pal::kRed : pal::kGreen);
    // Colour and phase use the same i % 3, so each phase lights one colour. With 7 lamps, phase 0
    // lights the yellow 0, 3 and 6, phase 1 the red 1 and 4, phase 2 the green 2 and 5.
    Lamp(cr, x, y, big ? 2.6 : 2.1, c, i % 3 == phase);
  }
}

void Mothership(cairo_t* cr) {
  const double cx = 90, cy = 52;
  // forward cannon pointing left, towards the player
  for (int s : {-1, 1}) {
    // Barrels and pods are drawn before the saucer so that its disc covers their inner ends.
    RoundRect(cr, 4, cy + 6 + s * 5 - 2.5, 40, 5, 2);
    ShadeFill(cr, pal::kSteelDark, cy + s * 5, cy + s * 5 + 8);
    Outline(cr, 1.1);
    cairo_new_path(cr);
  }
  // side pods
  for (int s : {-1, 1}) {
    Ellipse(cr, cx + s * 58, cy + 16, 18, 8);
    ShadeFill(cr, Hex(0x5b4aa8), cy + 8, cy + 24);
    Outline(cr, 1.2);
    cairo_new_path(cr);
    Lamp(cr, cx + s * 58, cy + 22, 2.8, pal::kRed, true);
  }
  Saucer(cr, cx, cy, 84, 0, 11, true);
  // armour seams
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, cx + i * 30, cy - 12);
    cairo_line_to(cr, cx + i * 33, cy - 1);
    Set(cr, pal::kInk, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

// One cloud of the fireball. dist and size are fractions of the fireball radius, ang is in
// radians, and seed varies both the smoke shade and the outward drift.
struct Puff {
  double ang, dist, size, seed;
};

void Fireball(cairo_t* cr, double cx, double cy, double t, const std::vector<Puff>& puffs) {
  // t runs 0..1 over the ten frames: flash, swell, burn, smoke, gone (the last frame stays on
  // screen once the sequence ends, so it is empty).
  if (t >= 1) return;
  // Cubic ease-out that finishes at t = 0.55: growth is fast at first and then settles. At frame
  // 3, t = 1/3, grow is about 0.94 and R about 50 of its final 52.
  double grow = 1 - std::pow(1 - std::min(1.0, t / 0.55), 3);
  double R = 20 + 32 * grow;
  // Opacity holds until t = 0.5 and reaches 0 at 0.92, so frame 8 (t = 0.89) is only a faint trace
  // at about 0.07. Cooling overlaps it, running from t = 0.3 to 0.75.
  double fade = t < 0.5 ? 1 : std::max(0.0, 1 - (t - 0.5) / 0.42);
  double cool = std::clamp((t - 0.3) / 0.45, 0.0, 1.0);
  // The shock ring shows in frames 0 to 3 and widens from radius 16 to 56 while it thins and
  // fades.
  if (t < 0.35) {
    double rr = 16 + t * 120;
    cairo_arc(cr, cx, cy, rr, 0, 2 * M_PI);
    Set(cr, {1, 0.95, 0.8}, 0.45 * (1 - t / 0.35));
    cairo_set_line_width(cr, 2 + 5 * (1 - t / 0.35));
    cairo_stroke(cr);
  }
  // outer puffs first, so the hot middle sits on top
  std::vector<Puff> order = puffs;
  // Sorts a copy because the caller's list is const and reused for every frame. The centre puff
  // has dist 0 and so is drawn last.
  std::sort(order.begin(), order.end(), [](const Puff& a, const Puff& b) { return a.dist > b.dist; });
  for (const Puff& p : order) {
    double heat = std::clamp(1.25 - p.dist * 1.1 - cool, 0.0, 1.0);
    // Smoke climbs as it cools: the centre puff, size 0.75, ends 12.5 units higher. The rise is
    // subtracted from y because y grows downwards.
    double rise = cool * 10 * (0.5 + p.size);
    double d = R * p.dist * (0.6 + 0.5 * grow) + cool * 5 * p.seed;
    double x = cx + std::cos(p.ang) * d, y = cy + std::sin(p.ang) * d - rise;
    double r = R * p.size * (0.55 + 0.45 * grow);
    Rgb smoke = Mix(Hex(0x7b7080), Hex(0x4a4452), p.seed / 1.5);
    Rgb hot = Mix(pal::kOrange, Mix(pal::kYellow, Rgb{1, 0.98, 0.85}, heat), heat);
    Rgb body = Mix(hot, smoke, cool);
    Rgb rim = Mix(Mix(pal::kRed, Hex(0x8a2f2a), cool), Darker(smoke, 0.2), cool);
    RadialGradient(cr, x, y, 0, r,
                   {{0, Lighter(body, 0.25), fade}, {0.55, body, fade}, {0.9, rim, fade * 0.85}, {1, rim, 0}},
                   x - r * 0.3, y - r * 0.35);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  if (t < 0.45) {
    double a = 1 - t / 0.45;
    RadialGradient(cr, cx, cy, 0, R * 0.75,
                   {{0, {1, 1, 1}, a}, {0.5, pal::kYellow, a * 0.6}, {1, pal::kYellow, 0}});
    cairo_arc(cr, cx, cy, R * 0.75, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

}  // namespace

// The frame doubles as the lamp phase, so it should be 0 to 2; other values light no rim lamp.
void DrawUfo(cairo_t* cr, int frame) {
  cairo_save(cr);
  Saucer(cr, kUfoW / 2.0, 26.5, 44, frame, 7, false);
  cairo_restore(cr);
}

void DrawExplosion(cairo_t* cr, int frame) {
  // Built once, on the first call, so all frames move the same twelve puffs instead of scattering
  // new ones. The braces evaluate left to right, so reordering the fields would change which
  // random draw each one gets.
  static std::vector<Puff> puffs = [] {
    Rng rng(77);
    std::vector<Puff> v;
    for (int i = 0; i < 11; ++i)
      v.push_back({i * 2 * M_PI / 11 + rng.Uniform(-0.3, 0.3), rng.Uniform(0.3, 0.75), rng.Uniform(0.38, 0.6),
                   rng.Uniform(0.5, 1.5)});
    v.push_back({0, 0, 0.75, 1});
    return v;
  }();
  // Dividing by 9 makes the tenth frame, number 9, exactly 1, where Fireball returns without
  // drawing.
  double t = frame / 9.0;
  const double c = kBoomW / 2.0;
  cairo_save(cr);
  // Drawn smaller than the cell and then faded out towards it: the smoke of the late frames spreads wide, and
  // an explosion scaled up must show no straight edge of its cell.
  cairo_push_group(cr);
  cairo_translate(cr, c, c);
  cairo_scale(cr, 0.78, 0.78);
  cairo_translate(cr, -c, -c);
  Fireball(cr, c, c, t, puffs);
  // sparks thrown outward
  if (frame >= 1 && frame <= 6) {
    // Reseeding in each frame repeats the same angles and speeds, so each spark keeps its
    // direction as it flies outwards.
    Rng rng(91);
    for (int i = 0; i < 14; ++i) {
      double a = rng.Uniform(0, 2 * M_PI), sp = rng.Uniform(0.6, 1.0);
      double d0 = 10 + frame * 8 * sp, d1 = d0 + 7 + frame * 1.5;
      // The outer end is capped first and the inner one then kept 2 behind it. In frame 6 with sp
      // = 1, d0 = 58 and d1 = 74 become 56 and 58, so the spark never flips or vanishes.
      d1 = std::min(d1, 58.0);
      d0 = std::min(d0, d1 - 2);
      cairo_move_to(cr, 60 + std::cos(a) * d0, 60 + std::sin(a) * d0);
      cairo_line_to(cr, 60 + std::cos(a) * d1, 60 + std::sin(a) * d1);
      Set(cr, Mix(pal::kYellow, pal::kOrange, frame / 6.0), 1 - frame / 7.0);
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
  }
  // The group keeps its own transforms: the fade below is in the cell's units again.
  cairo_pop_group_to_source(cr);
  // Only the alpha of this pattern counts as a mask: full up to 0.62 c, half at 0.76 c and zero
  // from 0.9 c outwards. The pattern is owned here, so it is destroyed after use.
  cairo_pattern_t* fade = cairo_pattern_create_radial(c, c, c * 0.62, c, c, c * 0.9);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
  cairo_mask(cr, fade);
  cairo_pattern_destroy(fade);
  cairo_restore(cr);
}

void MakeEnemies(Registry& reg) {
  {
    Canvas c(kUfoW * 3, kUfoH);
    for (int f = 0; f < 3; ++f) {
      cairo_save(c.cr());
      cairo_translate(c.cr(), f * kUfoW, 0);
      DrawUfo(c.cr(), f);
      cairo_restore(c.cr());
    }
    reg.Image("ufo.png", std::move(c), 3);
  }
  {
    // The game turns the ship by 180 degrees, so it is stored upside down.
    Canvas c(180, 100);
    // Together with the rotation this maps (x, y) to (180 - x, 100 - y), which keeps the ship on
    // the canvas; the cannon muzzle at x = 4 is stored at x = 176.
    cairo_translate(c.cr(), 180, 100);
    cairo_rotate(c.cr(), M_PI);
    Mothership(c.cr());
    reg.Image("mother_ship.png", std::move(c));
  }
  {
    Canvas c(kBoomW * 10, kBoomW);
    for (int f = 0; f < 10; ++f) {
      cairo_save(c.cr());
      // The clip keeps a frame out of its neighbours' cells. Clips can only shrink, so the restore
      // at the end of each pass is needed before the next cell can be drawn.
      cairo_rectangle(c.cr(), f * kBoomW, 0, kBoomW, kBoomW);
      cairo_clip(c.cr());
      cairo_translate(c.cr(), f * kBoomW, 0);
      DrawExplosion(c.cr(), f);
      cairo_restore(c.cr());
    }
    reg.Image("explosion.png", std::move(c), 10);
  }
  {
    // Round rock of radius ~30 (its body is a circle of radius 30).
    Canvas c(68, 68);
    cairo_t* cr = c.cr();
    const double cx = 34, cy = 34;
    cairo_new_path(cr);
    for (int i = 0; i < 40; ++i) {
      double a = i * 2 * M_PI / 40;
      // The noise period of 40 equals the number of points, so the outline closes without a step.
      // For noise between 0 and 1 the radius stays within 28.5 ± 4.7, at most 33.2, inside the
      // half-width of 34.
      double r =
          28.5 + 3.5 * (PeriodicNoise(i, 40, 7, 5) * 2 - 1) + 1.2 * (PeriodicNoise(i, 40, 17, 9) * 2 - 1);
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    RadialGradient(cr, cx, cy, 0, 34, {{0, Hex(0xa99886)}, {0.7, Hex(0x7a6a5c)}, {1, Hex(0x4a3f38)}}, cx - 12,
                   cy - 12);
    cairo_fill_preserve(cr);
    Outline(cr, 1.6);
    cairo_save(cr);
    // Clips to the rock outline still held in the path, so the path must not be cleared between
    // the outline and this line.
    cairo_clip(cr);
    Rng rng(13);
    for (auto [x, y, r] :
         {std::array<double, 3>{24, 26, 7}, {44, 22, 4.5}, {40, 44, 8.5}, {20, 45, 4}, {52, 37, 3.5}}) {
      (void)rng;
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      Set(cr, Hex(0x4f443c), 0.8);
      cairo_fill(cr);
      // lit lower-right rim, shadowed upper-left floor
      cairo_arc(cr, x + r * 0.15, y + r * 0.15, r * 0.82, 0, 2 * M_PI);
      Set(cr, Hex(0x8d7c6c));
      cairo_fill(cr);
      // For r = 7 the light disc reaches 6.8 to the right and this floor only 4.2, which leaves a
      // bright crescent; on the left the floor reaches 5.6 and hides the light disc.
      cairo_arc(cr, x - r * 0.1, y - r * 0.1, r * 0.7, 0, 2 * M_PI);
      Set(cr, Hex(0x5e5148));
      cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 24, 17, 5, M_PI * 1.05, M_PI * 1.55);
    Set(cr, {1, 1, 1}, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    reg.Image("asteroid.png", std::move(c));
  }
  {
    // brick.png: a square of clay masonry.
    Canvas c(64, 64);
    cairo_t* cr = c.cr();
    RoundRect(cr, 1.5, 1.5, 61, 61, 5);
    Set(cr, Hex(0xd9c7ae));  // mortar
    cairo_fill_preserve(cr);
    Outline(cr, 2);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    Rng rng(21);
    const double rows = 4, bh = 61 / rows;
    for (int r = 0; r < rows; ++r) {
      // Odd rows shift by nearly half the 30 unit pitch to stagger the joints. They need the third
      // brick to fill the right side; in even rows it starts at 63, beyond the clip edge at 62.5.
      double off = (r % 2) ? -14 : 0;
      for (int k = 0; k < 3; ++k) {
        double x = 1.5 + off + k * 30, y = 1.5 + r * bh;
        RoundRect(cr, x + 1.5, y + 1.5, 27, bh - 3, 2.5);
        Rgb b = Mix(pal::kBrick, Hex(0xa84630), rng.Uniform(0, 0.6));
        VerticalGradient(cr, y, y + bh, {{0, Lighter(b, 0.22)}, {1, Darker(b, 0.2)}});
        cairo_fill(cr);
        cairo_move_to(cr, x + 3, y + 2.5);
        cairo_line_to(cr, x + 26, y + 2.5);
        Set(cr, {1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
      }
    }
    cairo_restore(cr);
    RoundRect(cr, 2.5, 2.5, 59, 59, 4.5);
    LinearGradient(cr, 0, 0, 64, 64, {{0, {1, 1, 1}, 0.18}, {0.5, {1, 1, 1}, 0}, {1, {0, 0, 0}, 0.25}});
    cairo_fill(cr);
    // The edge is stroked again because the bricks and the sheen were painted over the inner half
    // of the first outline.
    RoundRect(cr, 1.5, 1.5, 61, 61, 5);
    Outline(cr, 2);
    reg.Image("brick.png", std::move(c));
  }
  {
    // brick2.png: a bolted wooden beam.
    Canvas c(112, 40);
    cairo_t* cr = c.cr();
    RoundRect(cr, 1.5, 1.5, 109, 37, 5);
    Rgb wood = Hex(0xb9783f);
    ShadeFill(cr, wood, 1.5, 38.5, 0.3, 0.3);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = 0; i < 7; ++i) {
      double y = 6 + i * 4.8;
      cairo_move_to(cr, 0, y);
      // The i * 1.7 term shifts the wave for each line so the grain does not run in parallel. The
      // small jump from the starting point at x = 0 falls outside the beam's clip.
      for (int x = 0; x <= 112; x += 8) cairo_line_to(cr, x, y + 1.4 * std::sin(x * 0.09 + i * 1.7));
      Set(cr, Darker(wood, 0.4), 0.35);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    Ellipse(cr, 70, 22, 6, 3);
    Set(cr, Darker(wood, 0.45), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // iron straps
    for (double x : {16.0, 96.0}) {
      cairo_rectangle(cr, x - 6, 1.5, 12, 37);
      ShadeFill(cr, pal::kSteelDark, 1.5, 38.5);
      Outline(cr, 1.2);
      cairo_new_path(cr);
      for (double y : {9.0, 31.0}) {
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        Set(cr, pal::kSteel);
        cairo_fill_preserve(cr);
        Outline(cr, 0.8);
        cairo_new_path(cr);
      }
    }
    // The straps span the full height and cover the beam's edge, so its outline is drawn last.
    RoundRect(cr, 1.5, 1.5, 109, 37, 5);
    Outline(cr, 2);
    reg.Image("brick2.png", std::move(c));
  }
}

}  // namespace artgen
