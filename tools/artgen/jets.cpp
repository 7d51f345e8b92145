// The five flyable jets, side view facing right, 4 frames each: only the exhaust changes.
#include <array>
#include <cmath>

#include "generators.h"

namespace artgen {
namespace {

// Flame length and core brightness per frame: an uneven flicker reads better than a pulse.
constexpr double kFlicker[4] = {1.0, 0.66, 0.86, 0.56};
// Scales the length of the inner core in Flame, on top of kFlicker. In frame 1 the core is 0.55 *
// 0.66 * 0.75 = 0.27 of len.
constexpr double kCore[4] = {1.0, 0.75, 0.92, 0.7};

// Paints an exhaust plume whose root is at x and whose tip points left, in three layers: glow,
// flame, bright core. half_h is half the root's height. frame indexes two tables of four, so it
// must be 0 to 3.
void Flame(cairo_t* cr, double x, double cy, double half_h, double len, int frame, Rgb outer = pal::kOrange,
           Rgb core = pal::kYellow) {
  double l = len * kFlicker[frame];
  // Moves the tip down in odd frames and up in even ones, since y grows downwards. The root stays
  // put, so the plume remains attached to the nozzle.
  double wobble = (frame % 2 ? 0.8 : -0.6);
  // A leftover current point would be joined to the glow's arc by a straight line.
  cairo_new_path(cr);
  // heat glow around the plume
  cairo_save(cr);
  // The unit circle becomes an ellipse from x - 1.1 * l to x + 0.4 * l. For Fighter in frame 0
  // that starts at 25 - 26.4 = -1.4, past the cell's left edge, where the clip in MakeJets cuts
  // it.
  cairo_translate(cr, x - l * 0.35, cy);
  cairo_scale(cr, l * 0.75, half_h * 2.2);
  RadialGradient(cr, 0, 0, 0, 1, {{0, outer, 0.45}, {1, outer, 0}});
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_fill(cr);
  // Ends the squashed coordinates; the plume below is given in jet units again.
  cairo_restore(cr);
  cairo_move_to(cr, x, cy - half_h);
  cairo_curve_to(cr, x - l * 0.35, cy - half_h * 1.15, x - l * 0.8, cy - half_h * 0.4 + wobble, x - l,
                 cy + wobble);
  cairo_curve_to(cr, x - l * 0.8, cy + half_h * 0.4 + wobble, x - l * 0.35, cy + half_h * 1.15, x,
                 cy + half_h);
  cairo_close_path(cr);
  // The gradient runs from root to tip, so offset 0 is the hot end and the red at offset 1 has
  // almost faded out.
  LinearGradient(cr, x, 0, x - l, 0, {{0, Lighter(outer, 0.3)}, {0.5, outer}, {1, pal::kRed, 0.1}});
  cairo_fill(cr);
  // The core has its own length and a little over half the height, so a rim of the outer colour
  // shows around it.
  double cl = l * 0.55 * kCore[frame], ch = half_h * 0.55;
  cairo_move_to(cr, x, cy - ch);
  cairo_curve_to(cr, x - cl * 0.5, cy - ch, x - cl * 0.85, cy - ch * 0.3, x - cl, cy + wobble * 0.5);
  cairo_curve_to(cr, x - cl * 0.85, cy + ch * 0.3, x - cl * 0.5, cy + ch, x, cy + ch);
  cairo_close_path(cr);
  LinearGradient(cr, x, 0, x - cl, 0, {{0, {1, 1, 0.95}}, {0.5, core, 0.95}, {1, core, 0}});
  cairo_fill(cr);
}

// Fills and outlines the current path, shaded top to bottom.
void Skin(cairo_t* cr, Rgb c, double y0, double y1, double line = 1.3) {
  // y0 and y1 place the gradient, not the shape. Cairo extends the end colours beyond them, so
  // they need only roughly match the part's top and bottom.
  ShadeFill(cr, c, y0, y1, 0.4, 0.35);
  Outline(cr, line);
  // ShadeFill and Outline both keep the path. Without this the next part would be added to this
  // one and both painted together.
  cairo_new_path(cr);
}

// Like Skin, takes the current path and leaves none behind, but with its own stops for a bright
// top and a dark base.
void Glass(cairo_t* cr, double y0, double y1, Rgb tint = pal::kCyan) {
  VerticalGradient(cr, y0, y1, {{0, Lighter(tint, 0.55)}, {0.45, tint}, {1, Darker(tint, 0.55)}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.2);
  cairo_new_path(cr);
}

// Strokes a highlight from one point to the other. The path must be empty on entry, or whatever is
// in it gets stroked as well; the stroke empties it again.
void Glint(cairo_t* cr, double x0, double y0, double x1, double y1, double w = 1.6, double a = 0.75) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Set(cr, {1, 1, 1}, a);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// Sets no line cap, so it takes over the one left by the last Outline or Glint, which is round.
void PanelLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Set(cr, pal::kInk, 0.28);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// x, y is the top left corner. Call it after Flame, so that it covers the plume's root: in Fighter
// the flame starts at x 25, inside a nozzle spanning 22 to 32.
void Nozzle(cairo_t* cr, double x, double y, double w, double h) {
  RoundRect(cr, x, y, w, h, 1.8);
  LinearGradient(cr, 0, y, 0, y + h,
                 {{0, pal::kSteel}, {0.5, pal::kSteelDark}, {1, Darker(pal::kSteelDark, 0.4)}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.1);
  cairo_new_path(cr);
}

// Parts are painted back to front, so the order of the blocks decides what hides what. f goes to
// Flame and nowhere else, which keeps the airframe identical in all four frames.
void Fighter(cairo_t* cr, int f) {  // jet 1: silver-blue interceptor
  Rgb body = Hex(0xd5dee9), dark = Hex(0x8c9cb2), stripe = pal::kBlue;
  // The tip lies at 25 - 24 = 1 in frame 0 and at 25 - 24 * 0.56 = 11.6 in frame 3.
  Flame(cr, 25, 22, 5, 24, f);
  Nozzle(cr, 22, 16.5, 10, 11);
  // far-side fin
  cairo_move_to(cr, 36, 16);
  cairo_line_to(cr, 25, 2.5);
  cairo_line_to(cr, 34.5, 2);
  cairo_line_to(cr, 60, 14.5);
  cairo_close_path(cr);
  // Mixed towards the dark tone so the fin recedes; the fuselage painted next covers its foot.
  Skin(cr, Mix(body, dark, 0.35), 2, 16);
  // fuselage
  cairo_move_to(cr, 29, 15.5);
  cairo_line_to(cr, 62, 13.2);
  cairo_curve_to(cr, 80, 12.2, 100, 12.5, 110, 14.5);
  cairo_curve_to(cr, 120, 16.5, 126, 19.5, 131.5, 23);
  cairo_curve_to(cr, 122, 26.5, 108, 28.6, 92, 29);
  cairo_line_to(cr, 40, 29.2);
  cairo_line_to(cr, 29, 27.8);
  cairo_close_path(cr);
  // ShadeFill puts the plain body colour at 0.55 of the range, here y = 12 + 0.55 * 17.5 = 21.6,
  // with lighter metal above and darker below.
  Skin(cr, body, 12, 29.5);
  // cheat line
  cairo_move_to(cr, 31, 20.5);
  cairo_line_to(cr, 104, 19.6);
  cairo_curve_to(cr, 112, 20, 118, 21, 124, 22.5);
  cairo_line_to(cr, 104, 22.4);
  cairo_line_to(cr, 31, 23);
  cairo_close_path(cr);
  // Flat colour without an outline, so the stripe looks painted on. cairo_fill also empties the
  // path for the next part.
  Set(cr, stripe);
  cairo_fill(cr);
  // intake
  cairo_move_to(cr, 70, 21.8);
  cairo_line_to(cr, 89, 21.4);
  cairo_line_to(cr, 87, 27.5);
  cairo_line_to(cr, 72, 27.7);
  cairo_close_path(cr);
  Set(cr, Darker(dark, 0.35));
  cairo_fill_preserve(cr);
  Outline(cr, 1.0);
  cairo_new_path(cr);
  // canopy
  cairo_move_to(cr, 80, 13.8);
  // The control points at y 5.5 pull the curve without touching it: halfway along, y is (13.8 + 3
  // * 5.5 + 3 * 5.5 + 15.2) / 8 = 7.75. The second curve runs back along the spine to close the
  // shape.
  cairo_curve_to(cr, 86, 5.5, 101, 5.5, 112, 15.2);
  cairo_curve_to(cr, 102, 13.3, 90, 13.1, 80, 13.8);
  cairo_close_path(cr);
  Glass(cr, 6, 15);
  Glint(cr, 88, 9.2, 97, 8.1);
  // near wing and tailplane
  cairo_move_to(cr, 54, 24.8);
  // Painted after the fuselage, so it lies in front of it and hides the lower edge.
  cairo_line_to(cr, 90, 25.4);
  cairo_line_to(cr, 66, 36.5);
  cairo_line_to(cr, 51, 36.8);
  cairo_close_path(cr);
  Skin(cr, Mix(body, dark, 0.5), 25, 37);
  cairo_move_to(cr, 31, 25.2);
  cairo_line_to(cr, 48, 26);
  cairo_line_to(cr, 30, 33.8);
  cairo_line_to(cr, 22, 33.6);
  cairo_close_path(cr);
  Skin(cr, Mix(body, dark, 0.5), 25, 34);
  PanelLine(cr, 62, 14, 62, 28.5);
  PanelLine(cr, 46, 14.5, 46, 28.8);
  // Its stroke leaves the path empty, which the badge's arc relies on: cairo_arc draws a line from
  // the current point if there is one.
  Glint(cr, 40, 15.3, 76, 13.6, 1.4, 0.7);
  // tail badge
  cairo_arc(cr, 37, 8.5, 2.6, 0, 2 * M_PI);
  Set(cr, pal::kOrange);
  cairo_fill(cr);
}

// Uses the same layering as Fighter. The fuselage outline is traced twice, once to paint it and
// once as a clip for the blotches, and the two copies must stay equal.
void Raptor(cairo_t* cr, int f) {  // jet 2: air force grey, twin fins, drop tank
  Rgb body = Hex(0x9aa7b4), dark = Hex(0x5d6876);
  Flame(cr, 23, 22, 5.5, 27, f);
  Nozzle(cr, 20, 16, 11, 12);
  cairo_move_to(cr, 40, 15);
  cairo_line_to(cr, 31, 1.8);
  cairo_line_to(cr, 40, 1.8);
  cairo_line_to(cr, 62, 14);
  cairo_close_path(cr);
  // The far fin is the near one moved 7 to 8 units right and darkened. It goes first so that the
  // near fin overlaps it.
  Skin(cr, Darker(body, 0.25), 2, 15);
  cairo_move_to(cr, 33, 15.5);
  cairo_line_to(cr, 24, 3.5);
  cairo_line_to(cr, 32, 3.5);
  cairo_line_to(cr, 54, 14.5);
  cairo_close_path(cr);
  Skin(cr, body, 3, 15.5);
  cairo_move_to(cr, 27, 15.2);
  cairo_line_to(cr, 70, 12.6);
  cairo_curve_to(cr, 88, 11.8, 102, 12.6, 112, 15.4);
  cairo_line_to(cr, 131.5, 22.2);
  cairo_line_to(cr, 112, 26.8);
  cairo_curve_to(cr, 96, 29, 80, 29.2, 60, 29.2);
  cairo_line_to(cr, 27, 28.2);
  cairo_close_path(cr);
  Skin(cr, body, 12, 29.5);
  // camouflage blotches, clipped to the fuselage
  cairo_save(cr);
  // Skin has emptied the path, so the fuselage has to be traced again. If the copies differ,
  // blotches spill over the outline or stop short of it.
  cairo_move_to(cr, 27, 15.2);
  cairo_line_to(cr, 70, 12.6);
  cairo_curve_to(cr, 88, 11.8, 102, 12.6, 112, 15.4);
  cairo_line_to(cr, 131.5, 22.2);
  cairo_line_to(cr, 112, 26.8);
  cairo_curve_to(cr, 96, 29, 80, 29.2, 60, 29.2);
  cairo_line_to(cr, 27, 28.2);
  cairo_close_path(cr);
  cairo_clip(cr);
  // Mostly transparent, so the shading of the fuselage still shows through.
  Set(cr, dark, 0.35);
  // Each entry is centre x, centre y, and the two radii. The first one spells out the type, from
  // which the type of the whole list is deduced. It reaches up to y 12, above the hull there, and
  // relies on the clip.
  for (auto [x, y, rx, ry] : {std::array<double, 4>{45, 16, 9, 4}, {70, 26, 10, 3.5}, {98, 16.5, 7, 3}}) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the fill is fine, because Cairo has already transformed the path's points.
    // It undoes the scale for the next blotch.
    cairo_restore(cr);
    cairo_fill(cr);
  }
  // Lifts the clip; otherwise canopy, tank and wings would be cut to the fuselage.
  cairo_restore(cr);
  // nose cone and pitot
  cairo_move_to(cr, 120, 18.9);
  // Shares the fuselage's tip at 131.5, 22.2, so move both together.
  cairo_line_to(cr, 131.5, 22.2);
  cairo_line_to(cr, 120, 25);
  cairo_close_path(cr);
  Set(cr, Hex(0x3b4452));
  cairo_fill(cr);
  cairo_move_to(cr, 80, 13.3);
  cairo_curve_to(cr, 87, 5.2, 103, 5.8, 113, 15.6);
  cairo_curve_to(cr, 103, 13.4, 92, 12.8, 80, 13.3);
  cairo_close_path(cr);
  Glass(cr, 6, 15, Hex(0x5fb8d9));
  Glint(cr, 89, 9, 98, 8.2);
  // drop tank
  cairo_save(cr);
  cairo_translate(cr, 78, 33.5);
  // The tank covers y 33.5 - 3.3 = 30.2 to 36.8, which the shading range 30 to 37 below encloses.
  cairo_scale(cr, 16, 3.3);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Must come before Skin: under the 16 by 3.3 scale the outline's pen would be stretched as well.
  cairo_restore(cr);
  Skin(cr, Lighter(body, 0.15), 30, 37);
  cairo_move_to(cr, 52, 24.5);
  // The wing goes over the tank and hides part of its top, so the tank appears to hang beneath.
  cairo_line_to(cr, 92, 25);
  cairo_line_to(cr, 66, 35.2);
  cairo_line_to(cr, 50, 35.5);
  cairo_close_path(cr);
  Skin(cr, Darker(body, 0.12), 24, 36);
  cairo_move_to(cr, 29, 25);
  cairo_line_to(cr, 46, 25.5);
  cairo_line_to(cr, 28, 33.5);
  cairo_line_to(cr, 20, 33.3);
  cairo_close_path(cr);
  Skin(cr, Darker(body, 0.12), 25, 34);
  // roundel
  cairo_arc(cr, 62, 20.5, 4.4, 0, 2 * M_PI);
  Set(cr, pal::kNavy);
  cairo_fill_preserve(cr);
  Outline(cr, 0.8);
  // Outline kept the disc's path; the star must start from an empty one.
  cairo_new_path(cr);
  cairo_save(cr);
  // The star reaches 3.4 above its origin but only 3.4 * sin 54° = 2.75 below, so it is set 0.2
  // lower than the disc's centre.
  cairo_translate(cr, 62, 20.7);
  // Alternates outer points at radius 3.4 with inner ones at 1.4, 36 degrees apart. For i = 0
  // these are (0, -3.4), the top, and (0.82, -1.13). With no current point, the first
  // cairo_line_to acts as a move.
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / 5;
    double b = a + M_PI / 5;
    cairo_line_to(cr, 3.4 * std::cos(a), 3.4 * std::sin(a));
    cairo_line_to(cr, 1.4 * std::cos(b), 1.4 * std::sin(b));
  }
  cairo_close_path(cr);
  Set(cr, pal::kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
  Glint(cr, 38, 14.6, 76, 12.6, 1.4, 0.6);
}

// The engines share one flicker table but are offset by i, so they burn out of step: frame 0 gives
// lengths 24, 26 * 0.66 = 17.2 and 28 * 0.86 = 24.1. The modulo keeps the index within the table.
void Shuttle(cairo_t* cr, int f) {  // jet 3: white orbiter, black belly and nose
  Rgb white = Hex(0xeef2f6), black = Hex(0x2a2f38);
  // three main engines
  for (int i = 0; i < 3; ++i)
    Flame(cr, 22, 15 + i * 6.5, 3.2, 24 + i * 2, (f + i) % 4, pal::kOrange, Hex(0xfff2a8));
  // A separate loop, because a glow reaches 3.2 * 2.2 = 7 units up and down while engines are 6.5
  // apart; in one loop a flame would tint the bell above it.
  for (int i = 0; i < 3; ++i) {
    double y = 15 + i * 6.5;
    cairo_move_to(cr, 30, y - 2.2);
    // Bells widen to the rear, from 4.4 to 7.2 units tall, so neighbouring rims overlap by 0.7 and
    // the lower one lies on top.
    cairo_line_to(cr, 21, y - 3.6);
    cairo_line_to(cr, 21, y + 3.6);
    cairo_line_to(cr, 30, y + 2.2);
    cairo_close_path(cr);
    Skin(cr, pal::kSteelDark, y - 4, y + 4, 1.0);
  }
  // tail fin
  cairo_move_to(cr, 34, 12);
  cairo_line_to(cr, 30, 0.8);
  cairo_line_to(cr, 37, 0.8);
  cairo_line_to(cr, 56, 11.5);
  cairo_close_path(cr);
  Skin(cr, white, 1, 12);
  // orbiter body with a blunt nose
  cairo_move_to(cr, 29, 11.5);
  cairo_line_to(cr, 96, 10.5);
  cairo_curve_to(cr, 114, 10.4, 125, 14, 129, 20);
  cairo_curve_to(cr, 131.5, 24, 128, 29, 118, 30.2);
  cairo_line_to(cr, 29, 31);
  cairo_close_path(cr);
  Skin(cr, white, 10, 31);
  // black belly tiles and nose cap
  cairo_move_to(cr, 29, 26.4);
  cairo_line_to(cr, 110, 25.6);
  cairo_curve_to(cr, 120, 25, 126, 22, 129.6, 19.6);
  // Repeats the control points of the body's lower nose curve, so that the black follows the same
  // edge. Change the two together.
  cairo_curve_to(cr, 131.5, 24, 128, 29, 118, 30.2);
  cairo_line_to(cr, 29, 31);
  cairo_close_path(cr);
  Set(cr, black);
  cairo_fill_preserve(cr);
  Outline(cr, 1.1);
  cairo_new_path(cr);
  // payload bay door line and cockpit windows
  PanelLine(cr, 40, 12.6, 92, 12.0);
  PanelLine(cr, 40, 12.6, 40, 25.5);
  PanelLine(cr, 92, 12.0, 92, 25.2);
  for (int i = 0; i < 3; ++i) {
    // Windows are 4 wide at a pitch of 5.2, leaving gaps of 1.2. The terms in i lower each one a
    // little to follow the falling nose line.
    double x = 104 + i * 5.2;
    cairo_move_to(cr, x, 13.2 + i * 0.6);
    cairo_line_to(cr, x + 4, 13.6 + i * 0.8);
    cairo_line_to(cr, x + 3.5, 17 + i * 0.4);
    cairo_line_to(cr, x - 0.5, 16.8);
    cairo_close_path(cr);
    Set(cr, black);
    cairo_fill(cr);
  }
  // delta wing, seen edge-on from slightly above
  cairo_move_to(cr, 38, 25);
  cairo_line_to(cr, 96, 24.5);
  cairo_line_to(cr, 58, 38.5);
  cairo_line_to(cr, 36, 38.5);
  cairo_close_path(cr);
  Skin(cr, Darker(white, 0.08), 24, 39);
  cairo_move_to(cr, 36, 36.2);
  // Reuses the wing's two lower corners. At y 36.2 the leading edge is at x 64.2, so a band ending
  // at 62 stays on the wing.
  cairo_line_to(cr, 62, 36.2);
  cairo_line_to(cr, 58, 38.5);
  cairo_line_to(cr, 36, 38.5);
  cairo_close_path(cr);
  Set(cr, black);
  cairo_fill(cr);
  // flag stripe
  cairo_rectangle(cr, 62, 15, 12, 2.2);
  Set(cr, pal::kRed);
  cairo_fill(cr);
  // The first bar ends at 15 + 2.2 = 17.2, which leaves a 0.4 strip of white between them.
  cairo_rectangle(cr, 62, 17.6, 12, 2.2);
  Set(cr, pal::kBlue);
  cairo_fill(cr);
  Glint(cr, 40, 11.8, 100, 11.1, 1.4, 0.8);
}

// The airframe uses straight edges throughout, which gives the faceted look. Flame gets its own
// two colours here instead of the defaults.
void Stealth(cairo_t* cr, int f) {  // jet 4: faceted charcoal fighter with red trim
  Rgb body = Hex(0x4a5263), red = pal::kRed;
  Flame(cr, 24, 21.5, 4.5, 26, f, Hex(0xff6a3a), Hex(0xffe08a));
  Nozzle(cr, 21, 16.5, 10, 10);
  cairo_move_to(cr, 38, 15);
  cairo_line_to(cr, 24, 2);
  cairo_line_to(cr, 33, 2);
  cairo_line_to(cr, 58, 14);
  cairo_close_path(cr);
  Skin(cr, body, 2, 15);
  cairo_move_to(cr, 27, 14.8);
  cairo_line_to(cr, 76, 11.5);
  cairo_line_to(cr, 104, 12.8);
  cairo_line_to(cr, 132, 21.5);
  cairo_line_to(cr, 108, 27.5);
  cairo_line_to(cr, 64, 29.4);
  cairo_line_to(cr, 27, 27.5);
  cairo_close_path(cr);
  Skin(cr, body, 11, 29.5);
  // facet shading: the lower half catches less light
  cairo_move_to(cr, 27, 21.5);
  // Starts at the height of the nose tip and reuses the hull's lower corners, so the shade ends
  // exactly at the hull's edge.
  cairo_line_to(cr, 132, 21.5);
  cairo_line_to(cr, 108, 27.5);
  cairo_line_to(cr, 64, 29.4);
  cairo_line_to(cr, 27, 27.5);
  cairo_close_path(cr);
  Set(cr, pal::kInk, 0.25);
  cairo_fill(cr);
  cairo_move_to(cr, 30, 20.2);
  // Comes after the shading, so its lower part, which crosses y 21.5, keeps its full colour.
  cairo_line_to(cr, 120, 19.2);
  cairo_line_to(cr, 126, 20.2);
  cairo_line_to(cr, 30, 22.2);
  cairo_close_path(cr);
  Set(cr, red);
  cairo_fill(cr);
  cairo_move_to(cr, 80, 12.2);
  cairo_line_to(cr, 92, 5.5);
  cairo_line_to(cr, 106, 6.5);
  cairo_line_to(cr, 116, 15.6);
  cairo_line_to(cr, 100, 12.8);
  cairo_close_path(cr);
  Glass(cr, 5, 15, Hex(0xf0b43c));
  Glint(cr, 92, 8, 103, 8.4);
  // canard
  cairo_move_to(cr, 96, 19);
  cairo_line_to(cr, 112, 19.4);
  cairo_line_to(cr, 100, 24.5);
  cairo_close_path(cr);
  Skin(cr, Lighter(body, 0.1), 19, 25, 1.0);
  cairo_move_to(cr, 46, 24.5);
  cairo_line_to(cr, 90, 25);
  cairo_line_to(cr, 58, 37.5);
  cairo_line_to(cr, 42, 37.5);
  cairo_close_path(cr);
  Skin(cr, Lighter(body, 0.08), 24, 38);
  cairo_move_to(cr, 42, 35.2);
  // Shares the wing's lower corners, so the trim must move with the wing.
  cairo_line_to(cr, 62, 35.6);
  cairo_line_to(cr, 58, 37.5);
  cairo_line_to(cr, 42, 37.5);
  cairo_close_path(cr);
  Set(cr, red);
  cairo_fill(cr);
  cairo_move_to(cr, 29, 25);
  cairo_line_to(cr, 44, 25.5);
  cairo_line_to(cr, 27, 33.5);
  cairo_line_to(cr, 19, 33.5);
  cairo_close_path(cr);
  Skin(cr, Lighter(body, 0.08), 25, 34);
  cairo_move_to(cr, 26, 2.2);
  // At y 6.5 the fin spans about x 28.8 to 42.4, so the band from 30.5 to 37.5 stays within it.
  cairo_line_to(cr, 33, 2.2);
  cairo_line_to(cr, 37.5, 6.5);
  cairo_line_to(cr, 30.5, 6.5);
  cairo_close_path(cr);
  Set(cr, red);
  cairo_fill(cr);
  Glint(cr, 36, 14.4, 76, 12.2, 1.3, 0.5);
}

// A shorter jet: the body runs from x 44 to 123 and the flame's root is at 40, so the tip still
// only reaches x 18 in frame 0.
void Mini(cairo_t* cr, int f) {  // jet 5: small round sport jet
  Rgb body = pal::kYellow, trim = pal::kOrange;
  Flame(cr, 40, 22, 4.5, 22, f);
  Nozzle(cr, 37, 17, 8, 10);
  cairo_move_to(cr, 50, 14);
  cairo_line_to(cr, 41, 4);
  cairo_line_to(cr, 49, 3.5);
  cairo_line_to(cr, 66, 13);
  cairo_close_path(cr);
  Skin(cr, trim, 3, 14);
  cairo_move_to(cr, 44, 15);
  cairo_curve_to(cr, 60, 10.5, 80, 9.5, 98, 11.5);
  cairo_curve_to(cr, 112, 13, 121, 17, 123, 22);
  cairo_curve_to(cr, 120, 27.5, 108, 31, 92, 31.2);
  cairo_curve_to(cr, 72, 31.5, 56, 30.5, 44, 27.5);
  cairo_close_path(cr);
  Skin(cr, body, 10, 31.5);
  cairo_move_to(cr, 46, 22.5);
  cairo_curve_to(cr, 70, 23, 100, 22.5, 122.5, 21.5);
  cairo_curve_to(cr, 121, 25, 116, 27, 110, 28.2);
  cairo_curve_to(cr, 90, 26.6, 66, 26.6, 45.5, 26.5);
  cairo_close_path(cr);
  Set(cr, trim);
  cairo_fill(cr);
  cairo_move_to(cr, 74, 11.4);
  // The curve peaks near y 4.7, not at its control points, so the range given to Glass encloses
  // the canopy.
  cairo_curve_to(cr, 78, 2.5, 98, 2, 104, 12.6);
  cairo_curve_to(cr, 94, 10.8, 84, 10.8, 74, 11.4);
  cairo_close_path(cr);
  Glass(cr, 3, 12);
  Glint(cr, 82, 6.2, 90, 5.2, 1.8, 0.8);
  cairo_move_to(cr, 62, 25);
  cairo_line_to(cr, 90, 25.5);
  cairo_line_to(cr, 72, 35.5);
  cairo_line_to(cr, 60, 35.5);
  cairo_close_path(cr);
  Skin(cr, trim, 25, 36);
  cairo_move_to(cr, 46, 24);
  cairo_line_to(cr, 58, 24.5);
  cairo_line_to(cr, 45, 31);
  cairo_line_to(cr, 39, 31);
  cairo_close_path(cr);
  Skin(cr, trim, 24, 31);
  Glint(cr, 54, 13.5, 72, 11.2, 1.5, 0.7);
  // racing number disc
  cairo_arc(cr, 64, 18.5, 3.4, 0, 2 * M_PI);
  Set(cr, pal::kWhite);
  cairo_fill_preserve(cr);
  Outline(cr, 0.8);
  // Without this the red centre's fill would include the larger disc as well.
  cairo_new_path(cr);
  cairo_arc(cr, 64, 18.5, 1.5, 0, 2 * M_PI);
  Set(cr, pal::kRed);
  cairo_fill(cr);
}

}  // namespace

// Draws one jet at the origin of the current transform; frame must be 0 to 3. Any jet number other
// than 1 to 4 gives Mini. The save and restore keep line width, caps and colour from leaking to
// the caller.
void DrawJet(cairo_t* cr, int jet, int frame) {
  cairo_save(cr);
  switch (jet) {
    case 1:
      Fighter(cr, frame);
      break;
    case 2:
      Raptor(cr, frame);
      break;
    case 3:
      Shuttle(cr, frame);
      break;
    case 4:
      Stealth(cr, frame);
      break;
    default:
      Mini(cr, frame);
      break;
  }
  cairo_restore(cr);
}

void MakeJets(Registry& reg) {
  for (int jet = 1; jet <= 5; ++jet) {
    // One strip per jet, with its four frames side by side.
    Canvas c(kJetW * 4, kJetH);
    for (int f = 0; f < 4; ++f) {
      cairo_save(c.cr());
      // The clip is set in strip coordinates, before the translation, and stops a flame's glow
      // from bleeding into the neighbouring frame.
      cairo_rectangle(c.cr(), f * kJetW, 0, kJetW, kJetH);
      cairo_clip(c.cr());
      cairo_translate(c.cr(), f * kJetW, 0);
      DrawJet(c.cr(), jet, f);
      // Clips can only shrink by intersection, so without this restore frame 1 onwards would come
      // out empty.
      cairo_restore(c.cr());
    }
    // The canvas is given away here; the next turn of the loop builds a new one. The 4 has to
    // match the frame count above.
    reg.Image("jet" + std::to_string(jet) + ".png", std::move(c), 4);
  }
}

}  // namespace artgen
