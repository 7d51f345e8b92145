/*
 * Cairo helpers for colours, shapes, gradients, buttons and text, plus repeatable random numbers
 * and noise. Shape functions such as RoundRect add to the current path, gradient functions set the
 * source, and ShadeFill and Outline paint but keep the path, so one shape can go through several
 * steps. ButtonBody and RoundBody combine these into finished buttons. Text depends on a shared
 * font face, so LoadFont has to run before it and ReleaseFont after the last use.
 */
#include "paint.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace artgen {

// t = 0 gives a and 1 gives b; values outside that range are not clamped.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The weights add up to 1, so white stays white; t sets how much colour is lost.
Rgb Grey(Rgb c, double t) {
  double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
  return Mix(c, {l, l, l}, t);
}

void Set(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Adds an ellipse to the path. The restore undoes the scale but not the path, so a later stroke
// has an even width. Neither radius may be 0, which Cairo rejects as a scale.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 10 by 4 box
  // with r = 5 gets 2.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Square corners on the left and round ones on the right, for a tab that sits against a left edge.
void TabRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x, y);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_line_to(cr, x, y + h);
  cairo_close_path(cr);
}

static void AddStops(cairo_pattern_t* p, const std::vector<Stop>& stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.a);
}

void VerticalGradient(cairo_t* cr, double y0, double y1, const std::vector<Stop>& stops) {
  LinearGradient(cr, 0, y0, 0, y1, stops);
}

void LinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  // cr holds its own reference to the pattern, so this gives up just the local one.
  cairo_pattern_destroy(p);
}

void RadialGradient(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops,
                    double fx, double fy) {
  // An fx below -1e8 means that no focus was given, and the gradient is then centred.
  if (fx < -1e8) fx = cx, fy = cy;
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  AddStops(p, stops);
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}

void ShadeFill(cairo_t* cr, Rgb base, double y0, double y1, double lift, double drop) {
  VerticalGradient(cr, y0, y1, {{0, Lighter(base, lift)}, {0.55, base}, {1, Darker(base, drop)}});
  cairo_fill_preserve(cr);
}

void Outline(cairo_t* cr, double width, Rgb c, double a) {
  Set(cr, c, a);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The stroke is centred on the path, so half the width falls outside the shape.
  cairo_stroke_preserve(cr);
}

// Stacks six faint layers from widest to narrowest: the middle lies under all of them, the outer
// edge under one, which gives a soft falloff. The caller's path is copied first and put back at
// the end.
void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha) {
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  const int steps = 6;
  for (int i = steps; i >= 1; --i) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    Set(cr, pal::kInk, alpha / steps);
    cairo_set_line_width(cr, spread * i / steps * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// Runs path under a 3 unit shift down, so the callback must build the shape itself.
void DropShadow(cairo_t* cr, const std::function<void()>& path) {
  cairo_save(cr);
  cairo_translate(cr, 0, 3);
  path();
  Set(cr, pal::kInk, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Paints from the back: shadow, dark rim, face, sheen, outline, each from the same shape at
// another inset. A tab keeps its left edge at x for all insets, so its rim shows on the other
// three sides only.
void ButtonBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, bool tab) {
  auto shape = [&](double inset) {
    cairo_new_path(cr);
    if (tab)
      TabRect(cr, x, y + inset, w - inset, h - 2 * inset, r - inset);
    else
      RoundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, r - inset);
  };
  DropShadow(cr, [&] { shape(0); });
  // darker rim (the button's side), then the face on top of it
  shape(0);
  Set(cr, Darker(base, 0.45));
  cairo_fill(cr);
  shape(1.5);
  VerticalGradient(cr, y, y + h, {{0, Lighter(base, 0.35)}, {0.5, base}, {1, Darker(base, 0.22)}});
  cairo_fill(cr);
  // sheen on the upper half
  cairo_save(cr);
  shape(3.5);
  cairo_clip(cr);
  cairo_new_path(cr);
  RoundRect(cr, x + 4, y + 3, w - 8, h * 0.46, std::max(2.0, r - 4));
  VerticalGradient(cr, y, y + h * 0.5, {{0, {1, 1, 1}, 0.45}, {1, {1, 1, 1}, 0.06}});
  cairo_fill(cr);
  cairo_restore(cr);
  // A 1.5 wide line centred 0.75 inside the edge ends exactly at the edge.
  shape(0.75);
  Outline(cr, 1.5, pal::kInk, 0.9);
  cairo_new_path(cr);
}

void RoundBody(cairo_t* cr, double cx, double cy, double r, Rgb base) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy + 3, r, 0, 2 * M_PI);
  Set(cr, pal::kInk, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  Set(cr, Darker(base, 0.45));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, r - 2, 0, 2 * M_PI);
  // The focus, up and to the left, is about 0.53 r from the centre, which keeps it inside the
  // outer circle.
  RadialGradient(cr, cx, cy, 0, r, {{0, Lighter(base, 0.3)}, {0.7, base}, {1, Darker(base, 0.2)}},
                 cx - r * 0.35, cy - r * 0.4);
  cairo_fill(cr);
  // crescent sheen
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r - 4, 0, 2 * M_PI);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx - r * 0.1, cy - r * 0.55, r * 0.78, 0, 2 * M_PI);
  VerticalGradient(cr, cy - r, cy, {{0, {1, 1, 1}, 0.42}, {1, {1, 1, 1}, 0.03}});
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, cx, cy, r - 0.75, 0, 2 * M_PI);
  Outline(cr, 1.5, pal::kInk, 0.9);
  cairo_new_path(cr);
}

// ---- text ----

namespace {
cairo_font_face_t* g_face = nullptr;
FT_Library g_ft = nullptr;
FT_Face g_ft_face = nullptr;
}  // namespace

// Each step runs only if the one before succeeded. False means that the system sans face is in
// use, so text can be drawn either way.
bool LoadFont(const std::string& path) {
  if (!path.empty() && std::filesystem::exists(path) && FT_Init_FreeType(&g_ft) == 0 &&
      FT_New_Face(g_ft, path.c_str(), 0, &g_ft_face) == 0) {
    g_face = cairo_ft_font_face_create_for_ft_face(g_ft_face, 0);
    return true;
  }
  g_face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  return false;
}

void ReleaseFont() {
  if (g_face) cairo_font_face_destroy(g_face);
  g_face = nullptr;
  // Makes Cairo drop its cached fonts, which may still refer to the FreeType face; hence it comes
  // before FT_Done_Face.
  cairo_debug_reset_static_data();
  if (g_ft_face) FT_Done_Face(g_ft_face);
  if (g_ft) FT_Done_FreeType(g_ft);
  g_ft_face = nullptr;
  g_ft = nullptr;
  FcFini();
}

void UseFont(cairo_t* cr, double size) {
  cairo_set_font_face(cr, g_face);
  cairo_set_font_size(cr, size);
  // No hinting: the same outlines whatever the machine's defaults.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Gives the box of the visible ink relative to the text origin, and leaves cr set to this font and
// size.
Ink Measure(cairo_t* cr, const std::string& s, double size) {
  UseFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

double FitSize(cairo_t* cr, const std::string& s, double size, double max_w) {
  double w = Measure(cr, s, size).w;
  // Unhinted width grows in proportion to size: 200 wide at size 40 with a limit of 150 gives 30.
  // Text that fits, or is empty, keeps its size.
  return w > max_w ? size * max_w / w : size;
}

void Text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st) {
  cairo_save(cr);
  Ink ink = Measure(cr, s, st.size);
  // Centres the ink, not the advance or baseline. With cx = 200, ink.x = 2 and ink.w = 100, x is
  // 148 and the ink spans 150 to 250.
  double x = cx - ink.x - ink.w / 2, y = cy - ink.y - ink.h / 2;
  if (st.shadow > 0) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + st.shadow);
    cairo_text_path(cr, s.c_str());
    Set(cr, pal::kInk, 0.45);
    if (st.outline_w > 0) {
      cairo_set_line_width(cr, st.outline_w * 2);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, s.c_str());
  if (st.outline_w > 0) {
    Set(cr, st.outline);
    // Doubled because the fill then covers the inner half of the stroke.
    cairo_set_line_width(cr, st.outline_w * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // A negative red in fill2 means one flat colour.
  if (st.fill2.r >= 0)
    VerticalGradient(cr, y + ink.y, y + ink.y + ink.h,
                     {{0, st.fill, st.fill_alpha}, {1, st.fill2, st.fill_alpha}});
  else
    Set(cr, st.fill, st.fill_alpha);
  cairo_fill(cr);
  cairo_restore(cr);
}

// ---- randomness ----

uint64_t Rng::Next() {
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double Rng::Uniform(double a, double b) {
  // The top 53 bits times 2^-53 give a fraction from 0 up to, but not including, 1.
  return a + (b - a) * ((Next() >> 11) * (1.0 / 9007199254740992.0));
}

// Both ends are included, so Int(1, 6) takes a remainder of 6; b must not be below a.
int Rng::Int(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a + 1)); }

// Stateless, unlike Rng: the same index and seed give the same value in any order of calls.
static double Hash01(int64_t i, uint32_t seed) {
  uint64_t z = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull + seed * 0xD1B54A32D192ED03ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return (z >> 11) * (1.0 / 9007199254740992.0);
}

// Flat at 0 and 1, so the noise passes from cell to cell without a kink.
static double Smooth(double t) { return t * t * (3 - 2 * t); }

double PeriodicNoise(double x, double period, int cells, uint32_t seed) {
  double u = x / period * cells;
  double f = std::floor(u);
  int64_t i0 = static_cast<int64_t>(f);
  // The double remainder handles negative indices: with 8 cells, -1 becomes 7. Cell 8 becomes 0,
  // so the end of a period joins its start.
  auto cell = [&](int64_t i) { return Hash01(((i % cells) + cells) % cells, seed); };
  return cell(i0) + (cell(i0 + 1) - cell(i0)) * Smooth(u - f);
}

double Noise2(double x, double y, uint32_t seed) {
  double fx = std::floor(x), fy = std::floor(y);
  int64_t ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  // Folds the two grid coordinates into one index; the four corners are then blended, first along
  // x and then along y.
  auto h = [&](int64_t a, int64_t b) { return Hash01(a * 73856093 + b * 19349663, seed); };
  double tx = Smooth(x - fx), ty = Smooth(y - fy);
  double a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx;
  double b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

}  // namespace artgen
