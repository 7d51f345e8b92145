// The worlds' level pictures and far layers and the front-end background.
//
// Level and far tiles are 828 x 480 and scroll in pairs whose overlap changes at every wrap, so no
// period can match both edges exactly. Instead each tile repeats every 800 px and keeps a quiet zone
// around x = 0 (and 800): there everything is either empty or the same in every column, so a shift of
// the seam by a few pixels cannot be seen. Discrete things (trees, buildings, rocks) stay clear of it.
// Nothing in the quiet zone is half transparent, or the overlap would show as a darker stripe.
// Skies are left transparent: the scene's colour fill shows through.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "generators.h"

namespace artgen {
namespace {

// Both are in pixels from the seam: up to 44 nothing may vary from column to column, and over the
// next 80 the scenery fades in, reaching full height at 124. With a period of 800 that leaves x
// 124 to 676 at full strength and 44 to 756 outside the quiet zone.
constexpr double kQuiet = 44, kRamp = 80;

double Smoothstep(double t) {
  // Clamping first makes the ends exact: t at or below 0 gives 0 and t at or above 1 gives 1, so
  // callers may compare a window with 1 directly. The slope is zero at both ends, which leaves no
  // kink where the scenery starts to rise.
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// 0 inside the quiet zone around every multiple of 800, rising to 1 outside it.
double SeamWindow(double x) {
  // fmod keeps the sign of x, so the -2 at which the profiles start gives -2 and is lifted to 798,
  // 2 px from the seam. x = 828 wraps to 28 and also yields 0, while x = 84 lies 40 px into the
  // ramp and yields 0.5.
  double m = std::fmod(x, kPeriod);
  if (m < 0) m += kPeriod;
  double d = std::min(m, kPeriod - m);
  return Smoothstep((d - kQuiet) / kRamp);
}

// A periodic ridge in [-1, 1] built from three octaves.
double Ridge(double x, uint32_t seed, int cells) {
  // The weights sum to 1, so noise from 0 to 1 stays in that range before it is stretched to -1 to
  // 1. Doubling the cell count keeps a whole number of cells in the period, so each octave meets
  // itself at the wrap.
  double v = 0.6 * PeriodicNoise(x, kPeriod, cells, seed) +
             0.28 * PeriodicNoise(x, kPeriod, cells * 2, seed + 1) +
             0.12 * PeriodicNoise(x, kPeriod, cells * 4, seed + 2);
  return v * 2 - 1;
}

using Profile = std::function<double(double)>;

// Leaves the closed area between the profile and `bottom` as the current path, for the caller to
// fill or clip with. y grows downwards, so a smaller value from `top` means higher ground. The
// path runs 2 px past both sides of the tile, which keeps its antialiased side edges off the
// picture.
void ProfilePath(cairo_t* cr, const Profile& top, double bottom = kTileH) {
  cairo_new_path(cr);
  cairo_move_to(cr, -2, bottom);
  for (double x = -2; x <= kTileW + 2; x += 2) cairo_line_to(cr, x, top(x));
  cairo_line_to(cr, kTileW + 2, bottom);
  cairo_close_path(cr);
}

// An opaque band under a profile, shaded top to bottom, with a lit rim along its top edge.
void Band(cairo_t* cr, const Profile& top, double y0, Rgb c0, Rgb c1, Rgb rim, double rim_w = 2.5) {
  ProfilePath(cr, top);
  VerticalGradient(cr, y0, kTileH, {{0, c0}, {1, c1}});
  cairo_fill(cr);
  // The rim's centre line sits half its width below the profile, so its upper edge follows the
  // crest instead of sticking out above the band. It stays an open line, since a closed path would
  // also get a stroke across the tile.
  cairo_new_path(cr);
  for (double x = -2; x <= kTileW + 2; x += 2) cairo_line_to(cr, x, top(x) + rim_w / 2);
  Set(cr, rim);
  cairo_set_line_width(cr, rim_w);
  cairo_stroke(cr);
}

// Random x positions kept clear of the quiet zone by `half` px.
std::vector<double> Spots(Rng& rng, int n, double half) {
  std::vector<double> xs;
  // One position is drawn per slot, and the slots share the range equally, so the result runs from
  // left to right and neighbours stay at least 0.3 of a slot apart. With n = 7 and half = 20 the
  // range is 104 to 696, a slot is about 84.6 wide and the first spot falls between about 117 and
  // 176.
  double lo = kQuiet + kRamp * 0.5 + half, hi = kPeriod - lo;
  for (int i = 0; i < n; ++i) xs.push_back(lo + (hi - lo) * (i + rng.Uniform(0.15, 0.85)) / n);
  return xs;
}

// The puffs are offsets and radii in units of s, merged with a rounded base into one path. Filling
// them together hides the overlaps, and the separate sub-paths stop cairo_arc from drawing a line
// from one circle to the next.
void Cloud(cairo_t* cr, double cx, double cy, double s, Rgb shade) {
  const double puffs[][3] = {
      {-0.9, 0.15, 0.45}, {-0.4, -0.2, 0.62}, {0.25, -0.32, 0.7}, {0.85, 0.05, 0.5}, {0.2, 0.2, 0.5}};
  cairo_new_path(cr);
  for (auto& p : puffs) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, 0, 2 * M_PI);
  }
  RoundRect(cr, cx - 1.2 * s, cy, 2.4 * s, 0.45 * s, 0.22 * s);
  VerticalGradient(cr, cy - s, cy + 0.5 * s, {{0, pal::kWhite}, {0.6, Hex(0xf2f6fa)}, {1, shade}});
  cairo_fill(cr);
}

void RoundTree(cairo_t* cr, double x, double ground, double h, Rgb leaf) {
  cairo_rectangle(cr, x - h * 0.05, ground - h * 0.45, h * 0.1, h * 0.45);
  Set(cr, Hex(0x7a5236));
  cairo_fill(cr);
  double r = h * 0.32;
  cairo_arc(cr, x, ground - h * 0.62, r, 0, 2 * M_PI);
  RadialGradient(cr, x, ground - h * 0.62, 0, r, {{0, Lighter(leaf, 0.25)}, {1, Darker(leaf, 0.2)}},
                 x - r * 0.4, ground - h * 0.62 - r * 0.45);
  cairo_fill(cr);
}

void PineTree(cairo_t* cr, double x, double ground, double h, Rgb leaf, bool snow) {
  cairo_rectangle(cr, x - h * 0.04, ground - h * 0.18, h * 0.08, h * 0.18);
  Set(cr, Hex(0x5e4030));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    double top = ground - h * (1 - i * 0.22), base = ground - h * (0.5 - i * 0.16) + h * 0.05,
           w = h * (0.22 + i * 0.08);
    cairo_move_to(cr, x, top);
    cairo_line_to(cr, x + w, base);
    cairo_line_to(cr, x - w, base);
    cairo_close_path(cr);
    LinearGradient(cr, x - w, 0, x + w, 0, {{0, Lighter(leaf, 0.15)}, {1, Darker(leaf, 0.25)}});
    cairo_fill(cr);
    if (snow) {
      cairo_move_to(cr, x, top);
      cairo_line_to(cr, x + w * 0.45, top + (base - top) * 0.45);
      cairo_line_to(cr, x, top + (base - top) * 0.35);
      cairo_line_to(cr, x - w * 0.45, top + (base - top) * 0.45);
      cairo_close_path(cr);
      Set(cr, pal::kWhite);
      cairo_fill(cr);
    }
  }
}

// ---- world 1: green hills ----
void Hills(cairo_t* cr) {
  // A fixed seed makes each run paint the same picture. Every draw moves the generator on, so
  // adding, removing or reordering one changes the random shapes that follow it in this scene, but
  // not those of other scenes, which seed their own.
  Rng rng(101);
  // Clouds stay below the head-up band (counters and gauges down to y 100), whose white text they would hide.
  for (auto [x, y, s] : {std::array<double, 3>{190, 140, 34}, {470, 172, 26}, {650, 132, 40}})
    Cloud(cr, x, y, s, Hex(0xc9dceb));
  // blue mountains with snow on the high peaks
  auto peaks = [](double x) { return 300 - 150 * SeamWindow(x) * std::pow(0.5 + 0.5 * Ridge(x, 7, 5), 1.5); };
  // Mapping Ridge to 0 to 1 matters for these peaks, because a negative base with the power 1.5
  // gives NaN. The power lowers middling heights and leaves the highest alone: 0.25 becomes 0.125,
  // 1 stays 1. The peaks so range from y 300 up to y 150, and the seam is flat at 300.
  ProfilePath(cr, peaks);
  VerticalGradient(cr, 150, 300, {{0, Hex(0x9db8d6)}, {1, Hex(0x7f9fc4)}});
  cairo_fill(cr);
  // Clipping to the mountains turns one wavy sheet into snow caps: only rock above the line near y
  // 212 is painted, so a summit less than 80 px high gets none. The wave does not repeat every 800
  // px, which does no harm because the ground at the seam lies at y 300, outside the sheet. The
  // restore lifts the clip again for the hills.
  cairo_save(cr);
  ProfilePath(cr, peaks);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, -2, 0);
  for (double x = -2; x <= kTileW + 2; x += 2) cairo_line_to(cr, x, 212 + 8 * std::sin(x * 0.08));
  cairo_line_to(cr, kTileW + 2, 0);
  cairo_close_path(cr);
  Set(cr, Hex(0xf1f6fb));
  cairo_fill(cr);
  cairo_restore(cr);
  auto far = [](double x) { return 300 - 56 * SeamWindow(x) * (0.55 + 0.45 * Ridge(x, 11, 5)); };
  Band(cr, far, 240, Hex(0x86b89a), Hex(0x6d9f86), Hex(0xa6d0b2));
  auto mid = [](double x) { return 352 - 42 * SeamWindow(x) * (0.5 + 0.5 * Ridge(x, 23, 4)); };
  Band(cr, mid, 300, Hex(0x8fd06e), Hex(0x5fa94e), Hex(0xb4e592));
  for (double x : Spots(rng, 7, 20)) {
    double g = mid(x) + 6;
    if (rng.Uniform() < 0.5)
      RoundTree(cr, x, g, rng.Uniform(38, 52), Hex(0x3f9a48));
    else
      PineTree(cr, x, g, rng.Uniform(40, 56), Hex(0x2f7d44), false);
  }
  // a red barn on the middle hills
  double bx = 540, bg = mid(bx) + 8;
  cairo_rectangle(cr, bx - 20, bg - 26, 40, 26);
  Set(cr, Hex(0xc2453a));
  cairo_fill(cr);
  cairo_move_to(cr, bx - 24, bg - 25);
  cairo_line_to(cr, bx, bg - 44);
  cairo_line_to(cr, bx + 24, bg - 25);
  cairo_close_path(cr);
  Set(cr, Hex(0x7d2d2a));
  cairo_fill(cr);
  cairo_rectangle(cr, bx - 7, bg - 16, 14, 16);
  Set(cr, pal::kWhite);
  cairo_fill(cr);
  auto near = [](double x) { return 418 - 16 * SeamWindow(x) * (0.5 + 0.5 * Ridge(x, 37, 6)); };
  Band(cr, near, 395, Hex(0x5fb14f), Hex(0x2f7a36), Hex(0x9fdc7a), 3);
  // grass tufts and flowers along the near edge
  for (double x = 100; x < 700; x += rng.Uniform(10, 24)) {
    if (SeamWindow(x) < 1) continue;
    double y = near(x) + 4;
    cairo_move_to(cr, x - 3, y + 2);
    cairo_line_to(cr, x - 1, y - 6);
    cairo_line_to(cr, x + 1, y + 1);
    cairo_line_to(cr, x + 3, y - 5);
    cairo_line_to(cr, x + 5, y + 2);
    Set(cr, Hex(0x3c8f3c));
    cairo_fill(cr);
    if (rng.Uniform() < 0.25) {
      cairo_arc(cr, x + 8, y + 6, 2.2, 0, 2 * M_PI);
      Set(cr, rng.Uniform() < 0.5 ? pal::kYellow : pal::kWhite);
      cairo_fill(cr);
    }
  }
  // fence posts on the near ground
  for (double x = 230; x < 400; x += 22) {
    RoundRect(cr, x, near(x) + 6, 5, 22, 1.5);
    Set(cr, Hex(0x9b7450));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 228, near(230) + 11, 177, 3.5);
  Set(cr, Hex(0x9b7450));
  cairo_fill(cr);
}

// ---- world 2: city ----
void Building(cairo_t* cr, Rng& rng, double x, double w, double top, double ground, Rgb wall, bool windows) {
  cairo_rectangle(cr, x, top, w, ground - top);
  LinearGradient(cr, x, 0, x + w, 0, {{0, Lighter(wall, 0.12)}, {0.35, wall}, {1, Darker(wall, 0.18)}});
  cairo_fill(cr);
  cairo_rectangle(cr, x, top, w, 3);
  Set(cr, Lighter(wall, 0.3));
  cairo_fill(cr);
  if (rng.Uniform() < 0.4) {
    cairo_rectangle(cr, x + w * 0.6, top - 16, 2, 16);
    Set(cr, Darker(wall, 0.2));
    cairo_fill(cr);
    cairo_arc(cr, x + w * 0.6 + 1, top - 17, 2, 0, 2 * M_PI);
    Set(cr, pal::kRed);
    cairo_fill(cr);
  }
  if (!windows) return;
  const double ww = 6, wh = 8, gx = 5, gy = 7;
  // Columns are counted first, then centred. A wall 52 wide takes (52 - 8) / 11 = 4 columns, which
  // fill 39 px because the last one needs no gap, and ox leaves 6.5 px on each side.
  int cols = static_cast<int>((w - 8) / (ww + gx));
  double ox = x + (w - cols * (ww + gx) + gx) / 2;
  for (double y = top + 10; y + wh < ground - 12; y += wh + gy)
    for (int i = 0; i < cols; ++i) {
      bool lit = rng.Uniform() < 0.45;
      cairo_rectangle(cr, ox + i * (ww + gx), y, ww, wh);
      Set(cr, lit ? Hex(0xffd872) : Darker(wall, 0.3), lit ? 1 : 0.7);
      cairo_fill(cr);
    }
}

void City(cairo_t* cr) {
  Rng rng(202);
  const double ground = 440;
  // far skyline; the quiet zone holds a long flat warehouse, the same in every column
  for (double x : Spots(rng, 12, 16)) {
    double w = rng.Uniform(22, 34);
    Building(cr, rng, x - w / 2, w, rng.Uniform(180, 260), ground, Hex(0xa9bdd3), false);
  }
  // This slab is the flat warehouse. It has the colour of the next row, whose roofs at y 220 to
  // 320 rise above its top at 360, so the two read as one mass; at the seam the slab is all that
  // remains of the buildings.
  cairo_rectangle(cr, -2, 360, kTileW + 4, ground - 360);
  Set(cr, Hex(0x8aa3bf));
  cairo_fill(cr);
  for (double x : Spots(rng, 9, 22)) {
    double w = rng.Uniform(30, 46);
    Building(cr, rng, x - w / 2, w, rng.Uniform(220, 320), ground, Hex(0x8aa3bf), false);
  }
  for (double x : Spots(rng, 7, 30)) {
    double w = rng.Uniform(44, 60);
    Building(cr, rng, x - w / 2, w, rng.Uniform(270, 350), ground, Hex(0x5c7391), true);
  }
  // street trees in front of the buildings
  for (double x : Spots(rng, 9, 14)) {
    // The trunk ends 4 px above ground level, and the pavement painted later starts 6 px above it,
    // so the pavement covers its foot. The lamp posts are painted after the street and stand on
    // it.
    cairo_rectangle(cr, x - 1.5, ground - 18, 3, 14);
    Set(cr, Hex(0x5a4535));
    cairo_fill(cr);
    cairo_arc(cr, x, ground - 24, 11, 0, 2 * M_PI);
    RadialGradient(cr, x - 4, ground - 29, 1, 13, {{0, Hex(0x6fbf5f)}, {1, Hex(0x2f7a3e)}});
    cairo_fill(cr);
  }
  // street: pavement, kerb, road with lane marks
  cairo_rectangle(cr, -2, ground - 6, kTileW + 4, 10);
  Set(cr, Hex(0xb7bcc6));
  cairo_fill(cr);
  cairo_rectangle(cr, -2, ground + 4, kTileW + 4, kTileH - ground);
  VerticalGradient(cr, ground, kTileH, {{0, Hex(0x474c58)}, {1, Hex(0x2c3039)}});
  cairo_fill(cr);
  for (double x = 120; x < 690; x += 50) {
    cairo_rectangle(cr, x, 462, 26, 4);
    Set(cr, Hex(0xf2d36b));
    cairo_fill(cr);
  }
  for (double x : {180.0, 400.0, 620.0}) {
    cairo_rectangle(cr, x - 1.5, ground - 52, 3, 48);
    Set(cr, Hex(0x2d3440));
    cairo_fill(cr);
    cairo_move_to(cr, x, ground - 52);
    cairo_line_to(cr, x + 12, ground - 52);
    Set(cr, Hex(0x2d3440));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RadialGradient(cr, x + 12, ground - 48, 0, 16, {{0, Hex(0xfff1b0), 0.9}, {1, Hex(0xfff1b0), 0}});
    cairo_arc(cr, x + 12, ground - 48, 16, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

// ---- world 3: desert ----
void Cactus(cairo_t* cr, double x, double ground, double h) {
  Rgb g = Hex(0x4e9a52);
  auto stem = [&](double cx, double top, double bottom, double w) {
    RoundRect(cr, cx - w / 2, top, w, bottom - top, w / 2);
    LinearGradient(cr, cx - w / 2, 0, cx + w / 2, 0, {{0, Lighter(g, 0.25)}, {1, Darker(g, 0.3)}});
    cairo_fill(cr);
  };
  // For h = 50 the trunk is 9 px wide and the arms 7.2, centred 11.7 px to either side. Each arm
  // is joined by a flat bar that reaches 2.7 px into the trunk, so no gap shows between them.
  double w = h * 0.18;
  stem(x, ground - h, ground, w);
  stem(x - w * 1.3, ground - h * 0.72, ground - h * 0.38, w * 0.8);
  cairo_rectangle(cr, x - w * 1.3, ground - h * 0.46, w * 1.1, w * 0.7);
  Set(cr, g);
  cairo_fill(cr);
  stem(x + w * 1.3, ground - h * 0.85, ground - h * 0.5, w * 0.8);
  cairo_rectangle(cr, x + w * 0.2, ground - h * 0.58, w * 1.1, w * 0.7);
  Set(cr, Darker(g, 0.1));
  cairo_fill(cr);
}

void Desert(cairo_t* cr) {
  Rng rng(303);
  RadialGradient(cr, 610, 110, 30, 95, {{0, Hex(0xfff3c4), 0.7}, {1, Hex(0xfff3c4), 0}});
  cairo_arc(cr, 610, 110, 95, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 610, 110, 44, 0, 2 * M_PI);
  Set(cr, Hex(0xfff0b8));
  cairo_fill(cr);
  // mesas: flat-topped plateaus (flat tops are seam-safe too)
  auto mesa = [](double x) {
    // Each entry is a centre, the half width of the flat top and a height. The step is full within
    // the half width and falls to 0 over the next 14 px: the first mesa is flat from x 160 to 300
    // and gone at 146 and 314. Taking the largest step, not the sum, keeps a plateau at its own
    // height if two are moved to overlap.
    double w = SeamWindow(x);
    double step = 0;
    for (auto [c, half, hgt] : {std::array<double, 3>{230, 70, 95}, {470, 45, 60}, {620, 60, 110}}) {
      double d = std::fabs(x - c);
      step = std::max(step, hgt * Smoothstep((half + 14 - d) / 14));
    }
    return 345 - 18 * w * (0.5 + 0.5 * Ridge(x, 41, 7)) - step * w;
  };
  Band(cr, mesa, 230, Hex(0xd49a74), Hex(0xc07e5c), Hex(0xeab48c));
  // horizontal strata on the mesas
  cairo_save(cr);
  ProfilePath(cr, mesa);
  cairo_clip(cr);
  // These bars run across the seam at half alpha, which is allowed here: the band below them is
  // already opaque, so the result is too, and a level bar is the same in every column.
  for (double y = 262; y < 360; y += 16) {
    cairo_rectangle(cr, -2, y, kTileW + 4, 4);
    Set(cr, Hex(0xb06f50), 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  auto dune = [](double x) { return 390 - 34 * SeamWindow(x) * (0.5 + 0.5 * Ridge(x, 53, 3)); };
  Band(cr, dune, 350, Hex(0xf0c882), Hex(0xdca661), Hex(0xfbe2ab), 3);
  auto near = [](double x) { return 436 - 14 * SeamWindow(x) * (0.5 + 0.5 * Ridge(x, 67, 5)); };
  Band(cr, near, 420, Hex(0xe8b56c), Hex(0xc98d4c), Hex(0xf7d494), 3);
  for (double x : Spots(rng, 4, 18)) Cactus(cr, x, near(x) + 8, rng.Uniform(42, 62));
  for (double x : Spots(rng, 6, 10)) {
    // The stones are shifted 40 px off their spots. The furthest spot is about x 691, so a stone
    // ends at 731 + 11 = 742 at most, still short of the quiet zone at 756.
    Ellipse(cr, x + 40, near(x + 40) + 18, rng.Uniform(6, 11), 4.5);
    Set(cr, Hex(0xa87a52));
    cairo_fill(cr);
  }
  // sand ripples
  for (double y = 452; y < 480; y += 9)
    for (double x = 120; x < 680; x += 36) {
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 6, y - 3, x + 12, y - 3, x + 18, y);
      Set(cr, Hex(0xb88244), 0.6);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
}

// ---- world 4: ice ----
void Penguin(cairo_t* cr, double x, double ground) {
  Ellipse(cr, x, ground - 11, 6, 11);
  Set(cr, Hex(0x1e2633));
  cairo_fill(cr);
  Ellipse(cr, x + 1.5, ground - 9.5, 4, 8);
  Set(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_move_to(cr, x + 5, ground - 18);
  cairo_line_to(cr, x + 9, ground - 17);
  cairo_line_to(cr, x + 5, ground - 16);
  Set(cr, pal::kOrange);
  cairo_fill(cr);
  cairo_arc(cr, x + 3, ground - 18.5, 1, 0, 2 * M_PI);
  Set(cr, pal::kInk);
  cairo_fill(cr);
}

// An iceberg standing in the water: the part above the line lit from the left, the part below seen
// through the water.
void Iceberg(cairo_t* cr, Rng& rng, double x, double sea, double w, double h) {
  const int n = 7;
  std::vector<std::array<double, 2>> top;
  for (int i = 0; i <= n; ++i) {
    // The sine is 0 at both ends and largest in the middle, so the outline starts and ends at the
    // waterline however the draws fall. For h = 58 the point at t = 3/7 rises between about 34 and
    // 57 px.
    double t = double(i) / n, lift = std::sin(t * M_PI) * rng.Uniform(0.6, 1.0);
    top.push_back({x - w / 2 + w * t, sea - h * lift});
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x - w * 0.42, sea);
  cairo_curve_to(cr, x - w * 0.3, sea + h * 0.9, x + w * 0.35, sea + h * 0.8, x + w * 0.45, sea);
  cairo_close_path(cr);
  Set(cr, Hex(0x8fd0ec), 0.35);
  cairo_fill(cr);
  cairo_move_to(cr, top[0][0], sea);
  for (auto& p : top) cairo_line_to(cr, p[0], p[1]);
  cairo_line_to(cr, top.back()[0], sea);
  cairo_close_path(cr);
  LinearGradient(cr, x - w / 2, 0, x + w / 2, 0,
                 {{0, Hex(0xffffff)}, {0.45, Hex(0xe3f1fb)}, {0.55, Hex(0xb5d5ee)}, {1, Hex(0x86b3da)}});
  cairo_fill(cr);
  cairo_rectangle(cr, x - w / 2, sea - 1.5, w, 3);
  Set(cr, pal::kWhite, 0.9);
  cairo_fill(cr);
}

void Floe(cairo_t* cr, double x, double y, double w) {
  Ellipse(cr, x, y + 4, w / 2, 6);
  Set(cr, Hex(0x7fb4d8));
  cairo_fill(cr);
  Ellipse(cr, x, y, w / 2, 6);
  VerticalGradient(cr, y - 6, y + 6, {{0, pal::kWhite}, {1, Hex(0xcfe4f4)}});
  cairo_fill(cr);
}

// ---- world 4: polar sea ----
void PolarSea(cairo_t* cr) {
  Rng rng(404);
  constexpr double sea = 300;
  // jagged ice peaks on the far shore
  auto peaks = [](double x) {
    double r = 0.5 + 0.5 * Ridge(x, 71, 6);
    return sea + 2 - 115 * SeamWindow(x) * std::pow(r, 1.6);
  };
  // The base lies 2 px below the horizon, and the window flattens the profile to it at the seam,
  // so the water painted later hides the ice there completely. Elsewhere the peaks rise up to 115
  // px above that base.
  ProfilePath(cr, peaks);
  VerticalGradient(cr, 190, sea, {{0, Hex(0xf4f9ff)}, {1, Hex(0xa9c8e4)}});
  cairo_fill(cr);
  cairo_save(cr);
  ProfilePath(cr, peaks);
  cairo_clip(cr);
  cairo_new_path(cr);
  // The profile's y grows where the ground falls, so a drop of more than 0.6 px over 2 px of x
  // marks a slope facing right, and only those are shaded. The strips are 2.2 px wide on a 2 px
  // grid to close hairline gaps, and one fill for all of them keeps the overlaps from being tinted
  // twice. The water covers what hangs below the shore.
  for (double x = 0; x <= kTileW; x += 2)
    if (peaks(x + 2) - peaks(x) > 0.6) cairo_rectangle(cr, x, peaks(x), 2.2, sea);
  Set(cr, Hex(0x7fa6cf), 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  // open water down to the bottom edge, lighter at the horizon
  cairo_rectangle(cr, -2, sea, kTileW + 4, kTileH - sea);
  VerticalGradient(cr, sea, kTileH,
                   {{0, Hex(0x5d9fcc)}, {0.25, Hex(0x2f75a8)}, {0.7, Hex(0x1b5283)}, {1, Hex(0x123a63)}});
  cairo_fill(cr);
  cairo_rectangle(cr, -2, sea, kTileW + 4, 2);
  Set(cr, Hex(0xd8ecf8));
  cairo_fill(cr);
  // waves, longer and brighter towards the front; none near the seam
  for (double y = sea + 10; y < kTileH - 4; y += 8 + (y - sea) * 0.12) {
    // k runs from near 0 at the horizon towards 1 at the bottom and drives the length, height,
    // line width and opacity of the waves. Row spacing widens likewise: after y 310 the next rows
    // lie at 319.2 and about 329.5.
    double k = (y - sea) / (kTileH - sea);
    for (double x = rng.Uniform(60, 110); x < 740; x += rng.Uniform(30, 70) * (0.6 + k)) {
      double len = (8 + 26 * k) * rng.Uniform(0.6, 1.2);
      // Both ends are tested, because a wave that starts in full-strength water on the right may
      // still end inside the ramp.
      if (SeamWindow(x) < 1 || SeamWindow(x + len) < 1) continue;
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + len * 0.3, y - 2 - 3 * k, x + len * 0.7, y - 2 - 3 * k, x + len, y);
      Set(cr, Hex(0xcfe9f8), 0.35 + 0.4 * k);
      cairo_set_line_width(cr, 1 + 1.5 * k);
      cairo_stroke(cr);
    }
  }
  // a trawler on the horizon
  double bx = 590, by = sea + 14;
  cairo_move_to(cr, bx - 22, by - 6);
  cairo_line_to(cr, bx + 24, by - 6);
  cairo_line_to(cr, bx + 17, by + 2);
  cairo_line_to(cr, bx - 18, by + 2);
  cairo_close_path(cr);
  Set(cr, pal::kCrimson);
  cairo_fill(cr);
  cairo_rectangle(cr, bx - 6, by - 16, 14, 10);
  Set(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_rectangle(cr, bx + 2, by - 24, 3, 8);
  cairo_rectangle(cr, bx - 16, by - 30, 1.5, 24);
  Set(cr, Hex(0x2d3440));
  cairo_fill(cr);
  // icebergs
  for (auto [x, w, h] : {std::array<double, 3>{200, 96, 58}, {420, 60, 34}, {680, 120, 46}})
    Iceberg(cr, rng, x, sea + 40 + w * 0.25, w, h);
  // a whale surfacing, with its spout
  double wx = 330, wy = 402;
  cairo_move_to(cr, wx - 44, wy);
  cairo_curve_to(cr, wx - 30, wy - 22, wx + 26, wy - 24, wx + 42, wy);
  cairo_close_path(cr);
  VerticalGradient(cr, wy - 22, wy, {{0, Hex(0x4a5d78)}, {1, Hex(0x26344a)}});
  cairo_fill(cr);
  cairo_move_to(cr, wx + 6, wy - 18);
  cairo_curve_to(cr, wx + 2, wy - 40, wx - 10, wy - 48, wx - 18, wy - 52);
  cairo_move_to(cr, wx + 6, wy - 18);
  cairo_curve_to(cr, wx + 10, wy - 40, wx + 22, wy - 48, wx + 30, wy - 50);
  Set(cr, Hex(0xe6f4fc), 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (double dx : {-20.0, 0.0, 22.0}) {
    cairo_arc(cr, wx + 6 + dx * 0.9, wy - 50 - std::fabs(dx) * 0.1, 3, 0, 2 * M_PI);
    Set(cr, pal::kWhite, 0.8);
    cairo_fill(cr);
  }
  Ellipse(cr, wx, wy + 2, 52, 4);
  Set(cr, pal::kWhite, 0.5);
  cairo_fill(cr);
  // ice floes in front, some with penguins
  for (auto [x, w] : {std::array<double, 2>{140, 90}, {500, 120}, {640, 70}}) {
    // The remainder staggers the floes: x 140, 500 and 640 give y 432, 435 and 439. The first two
    // are wider than 80 and carry three penguins each.
    double y = 428 + std::fmod(x, 17);
    Floe(cr, x, y, w);
    if (w > 80)
      for (double px : {x - w * 0.2, x + w * 0.05, x + w * 0.22}) Penguin(cr, px, y + 2);
  }
}

// ---- world 5: space station ----
void Truss(cairo_t* cr, double y, double h, Rgb c) {
  // horizontal chords are the same in every column; the diagonals repeat every 20 px, which divides 800
  cairo_rectangle(cr, -2, y, kTileW + 4, 4);
  cairo_rectangle(cr, -2, y + h - 4, kTileW + 4, 4);
  Set(cr, c);
  cairo_fill(cr);
  cairo_save(cr);
  // The diagonals are cut to x 54 to 746, so only the level chords cross the seam. The clip goes
  // on before the zigzag is built, because cairo_clip consumes the current path.
  cairo_rectangle(cr, kQuiet + 10, y, kPeriod - 2 * kQuiet - 20, h);
  cairo_clip(cr);
  for (double x = 0; x < kPeriod; x += 20) {
    cairo_move_to(cr, x, y + 3);
    cairo_line_to(cr, x + 10, y + h - 3);
    cairo_line_to(cr, x + 20, y + 3);
  }
  Set(cr, Darker(c, 0.2));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Station(cairo_t* cr) {
  Rng rng(505);
  Rgb hull = Hex(0x9aa6b8), dark = Hex(0x4b5668);
  // overhead truss with hanging modules
  Truss(cr, 0, 26, Hex(0x7d8899));
  for (double x : Spots(rng, 3, 40)) {
    double w = rng.Uniform(56, 76);
    // The strut runs from y 24 to 38, overlapping the truss that ends at 26 and the module that
    // starts at 36 by 2 px each, so no gap opens at the joints.
    cairo_rectangle(cr, x - 3, 24, 6, 14);
    Set(cr, dark);
    cairo_fill(cr);
    RoundRect(cr, x - w / 2, 36, w, 24, 10);
    ShadeFill(cr, hull, 36, 60);
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, x - w / 4 + i * w / 4, 48, 3, 0, 2 * M_PI);
      Set(cr, pal::kCyan);
      cairo_fill(cr);
    }
  }
  // main hull along the bottom
  cairo_rectangle(cr, -2, 412, kTileW + 4, 68);
  VerticalGradient(cr, 412, 480, {{0, Lighter(hull, 0.2)}, {0.3, hull}, {1, dark}});
  cairo_fill(cr);
  cairo_rectangle(cr, -2, 412, kTileW + 4, 3);
  Set(cr, pal::kWhite, 1);
  cairo_fill(cr);
  cairo_rectangle(cr, -2, 438, kTileW + 4, 8);
  Set(cr, Hex(0x3a4556));
  cairo_fill(cr);
  // hazard stripes and lit portholes, away from the seam
  cairo_save(cr);
  // The stripes are confined to x 64 to 736, leaving the plain dark band under them to run through
  // the seam. Each is 6 px wide and leans 8 px to the right over the band's height; with a step of
  // 16 the gaps are 10 px.
  cairo_rectangle(cr, kQuiet + 20, 438, kPeriod - 2 * kQuiet - 40, 8);
  cairo_clip(cr);
  for (double x = 0; x < kPeriod; x += 16) {
    cairo_move_to(cr, x, 446);
    cairo_line_to(cr, x + 8, 438);
    cairo_line_to(cr, x + 14, 438);
    cairo_line_to(cr, x + 6, 446);
    cairo_close_path(cr);
  }
  Set(cr, pal::kYellow);
  cairo_fill(cr);
  cairo_restore(cr);
  for (double x = 110; x < 700; x += 30) {
    cairo_arc(cr, x, 462, 5, 0, 2 * M_PI);
    Set(cr, Hex(0x2a3444));
    cairo_fill(cr);
    cairo_arc(cr, x, 462, 3.5, 0, 2 * M_PI);
    Set(cr, rng.Uniform() < 0.7 ? Hex(0xffd872) : Hex(0x6fd8ec));
    cairo_fill(cr);
  }
  for (double x = 140; x < 680; x += 90) {
    cairo_move_to(cr, x, 416);
    cairo_line_to(cr, x, 437);
    Set(cr, dark, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // things on top of the hull: a dome, an antenna, a docking tower and solar wings
  double dx = 260;
  // y points down in cairo, so the angles from pi to 2 pi trace the upper half of the circle.
  cairo_arc(cr, dx, 414, 34, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  RadialGradient(cr, dx - 12, 396, 4, 40,
                 {{0, Lighter(pal::kCyan, 0.6), 0.95}, {1, Darker(pal::kTeal, 0.3), 0.95}});
  cairo_fill(cr);
  for (double x : {dx - 24, dx - 8, dx + 8, dx + 24}) {
    cairo_move_to(cr, x, 414);
    cairo_line_to(cr, x * 0.6 + dx * 0.4, 384);
  }
  Set(cr, dark, 0.5);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  double ax = 560;
  cairo_rectangle(cr, ax - 2, 340, 4, 72);
  Set(cr, dark);
  cairo_fill(cr);
  Ellipse(cr, ax, 350, 20, 7);
  ShadeFill(cr, hull, 343, 357);
  cairo_new_path(cr);
  cairo_arc(cr, ax, 336, 3, 0, 2 * M_PI);
  Set(cr, pal::kRed);
  cairo_fill(cr);
  // control tower with a lit bridge
  double tx = 450;
  cairo_move_to(cr, tx - 16, 412);
  cairo_line_to(cr, tx - 10, 330);
  cairo_line_to(cr, tx + 10, 330);
  cairo_line_to(cr, tx + 16, 412);
  cairo_close_path(cr);
  LinearGradient(cr, tx - 16, 0, tx + 16, 0, {{0, Lighter(hull, 0.25)}, {1, dark}});
  cairo_fill(cr);
  RoundRect(cr, tx - 30, 310, 60, 24, 8);
  ShadeFill(cr, hull, 310, 334);
  cairo_new_path(cr);
  RoundRect(cr, tx - 24, 316, 48, 8, 3);
  Set(cr, Hex(0x6fd8ec));
  cairo_fill(cr);
  cairo_arc(cr, tx, 306, 4, 0, 2 * M_PI);
  Set(cr, pal::kRed);
  cairo_fill(cr);
  // fuel tanks
  for (double x : {340.0, 366.0}) {
    RoundRect(cr, x - 11, 366, 22, 46, 10);
    LinearGradient(cr, x - 11, 0, x + 11, 0, {{0, Hex(0xffb25e)}, {0.4, pal::kOrange}, {1, Hex(0xa8501c)}});
    cairo_fill(cr);
    cairo_rectangle(cr, x - 11, 384, 22, 3);
    Set(cr, pal::kWhite, 0.8);
    cairo_fill(cr);
  }
  // solar wings
  for (double x : {140.0, 660.0}) {
    cairo_rectangle(cr, x - 2, 380, 4, 32);
    Set(cr, dark);
    cairo_fill(cr);
    for (int s : {-1, 1}) {
      // The post is 4 px wide and each panel starts 4 px from its centre, so the left one spans x
      // - 46 to x - 4 and the right one x + 4 to x + 46. The outermost edges are 94 and 706, clear
      // of the quiet zone.
      double px = s < 0 ? x - 46 : x + 4;
      cairo_rectangle(cr, px, 372, 42, 16);
      LinearGradient(cr, px, 372, px + 42, 388, {{0, Hex(0x3c6fb4)}, {1, Hex(0x1d3f7a)}});
      cairo_fill(cr);
      for (double gx = px + 7; gx < px + 42; gx += 7) {
        cairo_move_to(cr, gx, 372);
        cairo_line_to(cr, gx, 388);
      }
      cairo_move_to(cr, px, 380);
      cairo_line_to(cr, px + 42, 380);
      Set(cr, Hex(0x8fb8ea), 0.6);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
}

// ---- world 6: nebula field ----
void NebulaCloud(cairo_t* cr, Rng& rng, double cx, double cy, double size, Rgb c0, Rgb c1) {
  for (int i = 0; i < 22; ++i) {
    // A distance drawn evenly from 0 to size crowds the puffs towards the centre, and the factors
    // 1.5 and 0.7 stretch the cloud sideways. Each puff has only 16% opacity at its middle and
    // none at its rim, so density comes from overlaps and no outline shows.
    double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(0, 1) * size;
    double x = cx + std::cos(a) * d * 1.5, y = cy + std::sin(a) * d * 0.7;
    double r = size * rng.Uniform(0.35, 0.7);
    Rgb c = Mix(c0, c1, rng.Uniform());
    RadialGradient(cr, x, y, 0, r, {{0, c, 0.16}, {1, c, 0}});
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
}

void Crystal(cairo_t* cr, double x, double y, double s, double tilt, Rgb c) {
  // The shape is drawn about the origin, with its tip at -s and its base at 0.8 s, and placed by
  // the transform. The translation has to be called before the rotation, or the crystal would
  // swing around the canvas corner instead of turning on its own centre.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  cairo_move_to(cr, 0, -s);
  cairo_line_to(cr, s * 0.45, -s * 0.2);
  cairo_line_to(cr, s * 0.3, s * 0.8);
  cairo_line_to(cr, -s * 0.3, s * 0.8);
  cairo_line_to(cr, -s * 0.45, -s * 0.2);
  cairo_close_path(cr);
  LinearGradient(cr, -s * 0.45, 0, s * 0.45, 0, {{0, Lighter(c, 0.5)}, {0.5, c}, {1, Darker(c, 0.4)}});
  cairo_fill(cr);
  cairo_move_to(cr, 0, -s);
  cairo_line_to(cr, 0, s * 0.8);
  Set(cr, {1, 1, 1}, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Nebula(cairo_t* cr) {
  Rng rng(606);
  NebulaCloud(cr, rng, 250, 170, 110, pal::kMagenta, pal::kPurple);
  NebulaCloud(cr, rng, 560, 300, 120, pal::kTeal, Hex(0x3b6fd9));
  NebulaCloud(cr, rng, 420, 110, 70, Hex(0xff7aa8), pal::kMagenta);
  // bright knots inside the clouds
  for (int i = 0; i < 18; ++i) {
    double x = rng.Uniform(140, 660), y = rng.Uniform(60, 380), r = rng.Uniform(1, 2.2);
    RadialGradient(cr, x, y, 0, r * 5,
                   {{0, pal::kWhite, 0.9}, {0.3, Hex(0xffd6f5), 0.4}, {1, Hex(0xffd6f5), 0}});
    cairo_arc(cr, x, y, r * 5, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // floating crystal shards along the top and bottom edges
  for (double x : Spots(rng, 5, 20)) {
    Crystal(cr, x, rng.Uniform(430, 460), rng.Uniform(16, 26), rng.Uniform(-0.5, 0.5), Hex(0x9b6cf0));
    // Turning by about pi makes these hang tip down. The shift of 50 px puts them at about x 728
    // at most, so even a 16 px shard stays short of the quiet zone at 756.
    Crystal(cr, x + 50, rng.Uniform(18, 40), rng.Uniform(10, 16), M_PI + rng.Uniform(-0.5, 0.5),
            Hex(0x46c7d8));
  }
  // a small ringed planet
  double px = 640, py = 120;
  // The ring is stroked whole, the planet is painted over it, and the lower half of the ring is
  // stroked once more under a clip that starts at the planet's centre line. In that order the ring
  // passes behind the planet at the top and in front of it below.
  Ellipse(cr, px, py, 44, 9);
  Set(cr, Hex(0xf2c77a), 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_arc(cr, px, py, 24, 0, 2 * M_PI);
  RadialGradient(cr, px - 8, py - 8, 2, 28, {{0, Hex(0xffe2b0)}, {1, Hex(0xb5653f)}});
  cairo_fill(cr);
  cairo_save(cr);
  cairo_rectangle(cr, px - 50, py, 100, 20);
  cairo_clip(cr);
  Ellipse(cr, px, py, 44, 9);
  Set(cr, Hex(0xf2c77a));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- world 7: asteroid belt ----
void Rock(cairo_t* cr, double x, double y, double r, uint32_t seed, Rgb base) {
  // The noise has a period of 24, the number of corners, so the radius comes back to its start and
  // the outline closes without a jump. Radii run from 0.82 r to 1.12 r, and the height is squashed
  // to 0.9. With no current point the first cairo_line_to only moves there.
  cairo_new_path(cr);
  for (int i = 0; i < 24; ++i) {
    double a = i * 2 * M_PI / 24;
    double rr = r * (0.82 + 0.3 * PeriodicNoise(i, 24, 7, seed));
    cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a) * 0.9);
  }
  cairo_close_path(cr);
  RadialGradient(cr, x, y, 0, r * 1.1, {{0, Lighter(base, 0.3)}, {0.7, base}, {1, Darker(base, 0.5)}},
                 x - r * 0.4, y - r * 0.45);
  cairo_fill_preserve(cr);
  Set(cr, Darker(base, 0.6), 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (r > 10) {
    cairo_arc(cr, x + r * 0.2, y + r * 0.15, r * 0.22, 0, 2 * M_PI);
    Set(cr, Darker(base, 0.35));
    cairo_fill(cr);
  }
}

void Belt(cairo_t* cr) {
  Rng rng(707);
  // a big planet rising from the bottom
  cairo_save(cr);
  // The centre lies far below the tile, so just the cap shows: it tops out at y 400 and at the
  // bottom edge spans about x 204 to 656, clear of the seam. The same path then becomes the clip,
  // so the stripes end at the planet's limb.
  cairo_arc(cr, 430, 760, 360, 0, 2 * M_PI);
  RadialGradient(cr, 330, 470, 40, 420, {{0, Hex(0xe0956b)}, {0.6, Hex(0xa9573f)}, {1, Hex(0x4a2332)}});
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  for (double y = 420; y < 480; y += 14) {
    cairo_rectangle(cr, 0, y, kTileW, 5);
    Set(cr, Hex(0x7a3a30), 0.35);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // distant small rocks, then the near belt along the bottom and top edges
  for (double x : Spots(rng, 18, 6))
    Rock(cr, x, rng.Uniform(80, 380), rng.Uniform(2, 4), rng.Next() % 1000, Hex(0x5f6684));
  // The belt's rocks are cool slate and lack the ink edge, so the brown asteroids that crash the jet stand
  // out in front of them.
  for (double x : Spots(rng, 12, 24))
    Rock(cr, x, rng.Uniform(446, 472), rng.Uniform(9, 17), rng.Next() % 1000, Hex(0x5a6482));
  for (double x : Spots(rng, 9, 20))
    Rock(cr, x, rng.Uniform(4, 16), rng.Uniform(6, 11), rng.Next() % 1000, Hex(0x4f5874));
}

// ---- far layers ----
void Stars(cairo_t* cr, Rng& rng, int n, double ymin, double ymax, double bright) {
  for (int i = 0; i < n; ++i) {
    double x = rng.Uniform(kQuiet + 6, kPeriod - kQuiet - 6), y = rng.Uniform(ymin, ymax);
    double r = rng.Uniform() < 0.85 ? rng.Uniform(0.6, 1.3) : rng.Uniform(1.5, 2.3);
    Rgb c = Mix(pal::kWhite, rng.Uniform() < 0.5 ? Hex(0xa9c8ff) : Hex(0xffe6a9), rng.Uniform(0, 0.6));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Set(cr, c, bright * rng.Uniform(0.6, 1));
    cairo_fill(cr);
    if (r > 1.9) {
      for (int k = 0; k < 2; ++k) {
        // k picks the ray: 0 gives the level one and 1 the upright one, each 3.5 r to either side
        // of the centre, so 7 px for r = 2.
        cairo_move_to(cr, x - (k ? 0 : r * 3.5), y - (k ? r * 3.5 : 0));
        cairo_line_to(cr, x + (k ? 0 : r * 3.5), y + (k ? r * 3.5 : 0));
      }
      Set(cr, c, 0.6 * bright);
      cairo_set_line_width(cr, 0.8);
      cairo_stroke(cr);
    }
  }
}

}  // namespace

Rgb WorldSky(int world) {
  switch (world) {
    case 2:
      return Hex(0x5e86b8);
    case 3:
      return Hex(0x6cb2d6);
    case 4:
      return Hex(0x8fc3e6);
    case 5:
      return Hex(0x1a2548);
    case 6:
      return Hex(0x0b0a1e);
    case 7:
      return Hex(0x141d3a);
    default:
      return pal::kSky;
  }
}

void DrawLevel(cairo_t* cr, int world) {
  // The state is saved around the scene, so changes of line width, colour and transform made there
  // do not leak to the caller; the current path is not part of that state. Any number other than 1
  // to 6 draws the belt.
  cairo_save(cr);
  switch (world) {
    case 1:
      Hills(cr);
      break;
    case 2:
      City(cr);
      break;
    case 3:
      Desert(cr);
      break;
    case 4:
      PolarSea(cr);
      break;
    case 5:
      Station(cr);
      break;
    case 6:
      Nebula(cr);
      break;
    default:
      Belt(cr);
      break;
  }
  cairo_restore(cr);
}

void DrawFarLayer(cairo_t* cr, int world) {
  cairo_save(cr);
  if (world == 5) {
    // star_bg: stars on clear sky, with a pale moon
    Rng rng(55);
    Stars(cr, rng, 140, 4, 476, 1.0);
    cairo_arc(cr, 520, 150, 38, 0, 2 * M_PI);
    RadialGradient(cr, 505, 135, 4, 44, {{0, Hex(0xf1f3f8)}, {1, Hex(0x9aa3b8)}});
    cairo_fill(cr);
    for (auto [x, y, r] : {std::array<double, 3>{510, 140, 7}, {533, 162, 5}, {528, 132, 3.5}}) {
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      Set(cr, Hex(0x8a92a6), 0.6);
      cairo_fill(cr);
    }
  } else if (world == 6) {
    // star_bg_black: deep space, opaque, the same in every column apart from the stars
    cairo_rectangle(cr, 0, 0, kTileW, kTileH);
    VerticalGradient(cr, 0, kTileH, {{0, Hex(0x07081a)}, {0.6, Hex(0x120c2c)}, {1, Hex(0x1c0f33)}});
    cairo_fill(cr);
    Rng rng(66);
    Stars(cr, rng, 220, 4, 476, 1.0);
  } else {
    // bg_galaxy: lies above the level layer, so it stays faint and mostly clear
    Rng rng(77);
    Stars(cr, rng, 90, 4, 400, 0.9);
    // a spiral galaxy seen at a slant: a soft disc, two arms of dust and stars, a bright core
    cairo_save(cr);
    // Everything up to the restore is in the galaxy's own round coordinates. A point is flattened
    // to 0.45 of its height, then tilted by -0.3, then moved to 300, 140, so the calls stand in
    // the reverse of that order; with rotate and scale swapped the disc would lie level.
    cairo_translate(cr, 300, 140);
    cairo_rotate(cr, -0.3);
    cairo_scale(cr, 1, 0.45);
    RadialGradient(cr, 0, 0, 0, 120,
                   {{0, Hex(0xd9ccff), 0.35}, {0.5, Hex(0x9d8cff), 0.12}, {1, Hex(0x9d8cff), 0}});
    cairo_arc(cr, 0, 0, 120, 0, 2 * M_PI);
    cairo_fill(cr);
    for (int arm = 0; arm < 2; ++arm)
      for (int i = 0; i < 120; ++i) {
        // t runs along the arm: the angle turns by up to 4.2 radians while the distance grows from
        // 10 to nearly 115, which gives the spiral, and pi sets the second arm opposite the first.
        // Halfway, at t = 0.5, the puff is 62.5 out, before the random shift, with radius 8.5 and
        // opacity 0.104.
        double t = i / 120.0, a = arm * M_PI + t * 4.2, d = 10 + t * 105;
        double x = std::cos(a) * d + rng.Uniform(-6, 6), y = std::sin(a) * d + rng.Uniform(-6, 6);
        double r = 12 - t * 7;
        RadialGradient(cr, x, y, 0, r, {{0, Hex(0xc7d2ff), 0.16 * (1 - t * 0.7)}, {1, Hex(0xc7d2ff), 0}});
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
        if (i % 3 == 0) {
          cairo_arc(cr, x + rng.Uniform(-4, 4), y + rng.Uniform(-4, 4), 1.1, 0, 2 * M_PI);
          Set(cr, pal::kWhite, 0.8 * (1 - t * 0.6));
          cairo_fill(cr);
        }
      }
    RadialGradient(cr, 0, 0, 0, 30,
                   {{0, Hex(0xfff8e6), 0.95}, {0.35, Hex(0xffe3b8), 0.5}, {1, Hex(0xe8d2ff), 0}});
    cairo_arc(cr, 0, 0, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    // a comet with its tail
    cairo_move_to(cr, 610, 70);
    cairo_line_to(cr, 520, 40);
    cairo_line_to(cr, 612, 64);
    cairo_close_path(cr);
    LinearGradient(cr, 612, 68, 520, 40, {{0, Hex(0xbfeaff), 0.7}, {1, Hex(0xbfeaff), 0}});
    cairo_fill(cr);
    cairo_arc(cr, 612, 68, 3, 0, 2 * M_PI);
    Set(cr, pal::kWhite);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

namespace {

Canvas HomeBackground() {
  Canvas c(800, 480);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 480,
                   {{0, Hex(0x0c1730)},
                    {0.42, Hex(0x1d4a7e)},
                    {0.68, Hex(0x4a8cc0)},
                    {0.8, Hex(0xf0b47e)},
                    {1, Hex(0xf7d3a0)}});
  cairo_paint(cr);
  Rng rng(909);
  for (int i = 0; i < 80; ++i) {
    double y = rng.Uniform(4, 190);
    cairo_arc(cr, rng.Uniform(0, 800), y, rng.Uniform(0.5, 1.4), 0, 2 * M_PI);
    // The stars fade towards the horizon: the first factor is 0.5 at y 100 and only 0.05 at y 190.
    Set(cr, pal::kWhite, (1 - y / 200) * rng.Uniform(0.4, 0.9));
    cairo_fill(cr);
  }
  // light from the upper left
  RadialGradient(cr, 110, -60, 10, 560, {{0, Hex(0x8fd2ff), 0.28}, {1, Hex(0x8fd2ff), 0}});
  cairo_paint(cr);
  // soft cloud banks low in the sky
  for (auto [x, y, rx] : {std::array<double, 3>{140, 330, 150}, {520, 318, 190}, {760, 336, 120}}) {
    Ellipse(cr, x, y, rx, 18);
    RadialGradient(cr, x, y, 0, rx, {{0, Hex(0xffe3c4), 0.45}, {1, Hex(0xffe3c4), 0}});
    cairo_fill(cr);
  }
  // a jet climbing away, trailing its contrail, between the title and the tiles
  cairo_move_to(cr, -10, 132);
  cairo_curve_to(cr, 150, 124, 300, 116, 404, 100);
  LinearGradient(cr, 0, 0, 404, 0, {{0, pal::kWhite, 0}, {1, pal::kWhite, 0.45}});
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_save(cr);
  // Read from the last call up, the point 16, 22 of the jet's drawing moves to the origin, is
  // shrunk to 0.36, turned by -0.16 radians and set on 404, 100, the end of the contrail. If the
  // curve's end moves, this translation has to move with it.
  cairo_translate(cr, 404, 100);
  cairo_rotate(cr, -0.16);
  cairo_scale(cr, 0.36, 0.36);
  cairo_translate(cr, -16, -22);
  DrawJet(cr, 1, 0);
  cairo_restore(cr);
  // hills along the bottom, darkest in front, each with a lit rim
  auto layer = [&](double base, double amp, uint32_t seed, Rgb col) {
    // The heights stay between base - amp and base, so the three calls below cover y 336 to 392,
    // 388 to 428 and 434 to 458. They go from back to front, since each fill reaches the bottom
    // and hides what lies under it.
    auto h = [&](double x) { return base - amp * (0.5 + 0.5 * (PeriodicNoise(x, 800, 5, seed) * 2 - 1)); };
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 480);
    for (double x = 0; x <= 800; x += 4) cairo_line_to(cr, x, h(x));
    cairo_line_to(cr, 800, 480);
    cairo_close_path(cr);
    VerticalGradient(cr, base - amp, 480, {{0, col}, {1, Darker(col, 0.35)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    for (double x = 0; x <= 800; x += 4) cairo_line_to(cr, x, h(x) + 1);
    Set(cr, Lighter(col, 0.3), 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  };
  layer(392, 56, 3, Hex(0x4d6f9e));
  layer(428, 40, 5, Hex(0x2e4f7c));
  layer(458, 24, 7, Hex(0x1a3458));
  // darker band behind the title row
  cairo_rectangle(cr, 0, 0, 800, 84);
  VerticalGradient(cr, 0, 84, {{0, Hex(0x060c18), 0.75}, {1, Hex(0x060c18), 0}});
  cairo_fill(cr);
  return c;
}

}  // namespace

// Each turn of a loop gets a fresh, transparent canvas and hands it to the registry, so c must not
// be used after the move. As each scene seeds its own generator, the order of the worlds does not
// affect the pictures.
void MakeBackdrops(Registry& reg) {
  for (int w = 1; w <= 7; ++w) {
    Canvas c(kTileW, kTileH);
    DrawLevel(c.cr(), w);
    reg.Image("level_" + std::to_string(w) + ".png", std::move(c));
  }
  const char* far[3] = {"star_bg.png", "star_bg_black.png", "bg_galaxy.png"};
  for (int w = 5; w <= 7; ++w) {
    Canvas c(kTileW, kTileH);
    DrawFarLayer(c.cr(), w);
    // The index ties each name to its world and has to match the branches of DrawFarLayer: world 5
    // takes entry 0, star_bg.png, and world 7 entry 2, bg_galaxy.png.
    reg.Image(far[w - 5], std::move(c));
  }
  reg.Image("bg_home.png", HomeBackground());
}

}  // namespace artgen
