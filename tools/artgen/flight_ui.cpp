// The flight scene's controls, gauges, overlays and end-of-run panels.
#include <algorithm>
#include <cmath>

#include "generators.h"

namespace artgen {
namespace {

double Deg(double d) { return d * M_PI / 180; }

// The EGT dial. The needle turns about a point 25 px below the dial picture's centre (the scene places
// the needle 20 units below the dial at scale 0.8). The needle picture points 24 degrees right of up, so
// the scene's rotation of 0 (top of the screen) to -48 (bottom) swings it evenly about the vertical.
constexpr double kDialW = 170, kDialH = 110, kPivotX = 85, kPivotY = 80;

Canvas EgtDial() {
  Canvas c(kDialW, kDialH);
  cairo_t* cr = c.cr();
  auto plate = [&](double inset) {
    cairo_new_path(cr);
    double r = 76 - inset;
    cairo_arc(cr, kPivotX, kPivotY, r, Deg(-90 - 62), Deg(-90 + 62));
    double ex = kPivotX + r * std::sin(Deg(62)), bottom = kDialH - 4 - inset;
    cairo_line_to(cr, ex, bottom - 8);
    cairo_arc(cr, ex - 8, bottom - 8, 8, 0, M_PI / 2);
    cairo_arc(cr, 2 * kPivotX - ex + 8, bottom - 8, 8, M_PI / 2, M_PI);
    cairo_close_path(cr);
  };
  DropShadow(cr, [&] { plate(0); });
  plate(0);
  VerticalGradient(cr, 0, kDialH, {{0, Hex(0xd8dee8)}, {1, Hex(0x7d8a9e)}});
  cairo_fill_preserve(cr);
  Outline(cr, 2);
  plate(5);
  RadialGradient(cr, kPivotX, kPivotY, 10, 76, {{0, Hex(0x2b3950)}, {1, Hex(0x121a28)}});
  cairo_fill(cr);
  // coloured bands: red near the floor (left), green in the middle, amber near the ceiling
  struct Band {
    double a0, a1;
    Rgb c;
  };
  for (const Band& b : {Band{-30, -16, pal::kRed}, Band{-16, 18, pal::kGreen}, Band{18, 30, pal::kOrange}}) {
    cairo_new_path(cr);
    cairo_arc(cr, kPivotX, kPivotY, 60, Deg(-90 + b.a0), Deg(-90 + b.a1));
    Set(cr, b.c, 0.95);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
  }
  for (int i = -6; i <= 6; ++i) {
    double a = Deg(-90 + i * 5);
    double r0 = i % 2 ? 50 : 46, r1 = 55;
    cairo_move_to(cr, kPivotX + r0 * std::cos(a), kPivotY + r0 * std::sin(a));
    cairo_line_to(cr, kPivotX + r1 * std::cos(a), kPivotY + r1 * std::sin(a));
    Set(cr, pal::kWhite, 0.9);
    cairo_set_line_width(cr, i % 2 ? 1.2 : 2);
    cairo_stroke(cr);
  }
  Text(cr, "EGT", kPivotX, 95, {.size = 13, .fill = pal::kSteel});
  Text(cr, "LOW", 32, 86, {.size = 10, .fill = pal::kRed});
  Text(cr, "HIGH", 138, 86, {.size = 10, .fill = pal::kOrange});
  // glass sheen
  plate(6);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_arc(cr, kPivotX - 30, kPivotY - 80, 75, 0, 2 * M_PI);
  Set(cr, {1, 1, 1}, 0.08);
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

Canvas EgtNeedle() {
  Canvas c(128, 128);
  cairo_t* cr = c.cr();
  cairo_translate(cr, 64, 64);
  cairo_rotate(cr, Deg(24));
  cairo_move_to(cr, -3.2, 10);
  cairo_line_to(cr, -1.2, -54);
  cairo_line_to(cr, 0, -57);
  cairo_line_to(cr, 1.2, -54);
  cairo_line_to(cr, 3.2, 10);
  cairo_close_path(cr);
  LinearGradient(cr, -3, 0, 3, 0, {{0, Hex(0xff8a7a)}, {0.5, pal::kRed}, {1, pal::kCrimson}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.2);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 7, 0, 2 * M_PI);
  RadialGradient(cr, -2, -2, 0, 7, {{0, pal::kWhite}, {1, pal::kSteelDark}});
  cairo_fill_preserve(cr);
  Outline(cr, 1.2);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 2, 0, 2 * M_PI);
  Set(cr, pal::kInk);
  cairo_fill(cr);
  return c;
}

void WarningTriangle(cairo_t* cr, double cx, double cy, double s) {
  cairo_move_to(cr, cx, cy - s * 0.55);
  cairo_line_to(cr, cx + s * 0.6, cy + s * 0.45);
  cairo_line_to(cr, cx - s * 0.6, cy + s * 0.45);
  cairo_close_path(cr);
  Set(cr, pal::kYellow);
  cairo_fill_preserve(cr);
  Outline(cr, 2.5);
  cairo_new_path(cr);
  Text(cr, "!", cx, cy + s * 0.08, {.size = s * 0.6, .fill = pal::kInk});
}

Canvas NoFuel() {
  const int fw = 541, fh = 73;
  Canvas c(fw * 2, fh);
  cairo_t* cr = c.cr();
  for (int f = 0; f < 2; ++f) {
    cairo_save(cr);
    cairo_translate(cr, f * fw, 0);
    if (f == 1) cairo_push_group(cr);
    ButtonBody(cr, 6, 4, fw - 12, fh - 10, 14, f == 0 ? pal::kRed : pal::kCrimson);
    WarningTriangle(cr, 52, 34, 40);
    WarningTriangle(cr, fw - 52, 34, 40);
    const std::string warn = "LOW FUEL  ·  GRAB A FUEL CAN";
    Text(cr, warn, fw / 2.0, 33, LabelStyle(FitSize(cr, warn, 34, fw - 200), pal::kRed));
    if (f == 1) {
      // the dim half of the blink
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, 0.45);
    }
    cairo_restore(cr);
  }
  return c;
}

Canvas ErrorStrip() {
  // Stretched 800 times across: it has to be narrow, and only its column matters. Strong at the
  // top edge, fading downwards; the scene turns it upside down near the floor.
  Canvas c(4, 70);
  cairo_t* cr = c.cr();
  VerticalGradient(cr, 0, 70,
                   {{0, pal::kRed, 0.85}, {0.12, pal::kRed, 0.6}, {0.5, pal::kRed, 0.22}, {1, pal::kRed, 0}});
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 0, 4, 3);
  Set(cr, Lighter(pal::kRed, 0.4), 0.95);
  cairo_fill(cr);
  return c;
}

Canvas Intro() {
  // Holds the intro line "Destroy ( N ) UFOs to complete level ( L )" at Antonio 35, and the score
  // picture's title at 65; sized for the longest line with room for the UFO marks at both ends.
  Canvas probe(1, 1);
  double tw = Measure(probe.cr(), "Destroy ( 1000 ) UFOs to complete level ( 40 )", 35).w;
  int w = static_cast<int>(std::ceil(tw + 136)), h = 130;
  w += w % 2;
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Panel(cr, 2, 2, w - 4, h - 4, 22);
  for (int s : {-1, 1}) {
    cairo_save(cr);
    cairo_translate(cr, w / 2.0 + s * (w / 2.0 - 40) - 46.5 * 0.6, h / 2.0 - 27 * 0.6);
    cairo_scale(cr, 0.6, 0.6);
    DrawUfo(cr, s < 0 ? 0 : 2);
    cairo_restore(cr);
  }
  cairo_move_to(cr, 80, h - 22);
  cairo_line_to(cr, w - 80, h - 22);
  Set(cr, pal::kCyan, 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  return c;
}

Canvas Paused() {
  Canvas c(800, 480);
  cairo_t* cr = c.cr();
  RadialGradient(cr, 400, 240, 80, 520, {{0, pal::kInk, 0.45}, {1, pal::kInk, 0.75}});
  cairo_paint(cr);
  cairo_rectangle(cr, 0, 190, 800, 100);
  VerticalGradient(
      cr, 190, 290,
      {{0, pal::kNavy, 0}, {0.2, pal::kNavy, 0.85}, {0.8, pal::kNavy, 0.85}, {1, pal::kNavy, 0}});
  cairo_fill(cr);
  Text(cr, "PAUSED", 400, 232,
       {.size = 64, .fill = pal::kWhite, .outline = pal::kInk, .outline_w = 2.5, .shadow = 3});
  Text(cr, "PRESS GO TO FLY ON", 400, 276, {.size = 20, .fill = pal::kCyan});
  return c;
}

Canvas GameOverPanel() {
  // 540 x 360 centred on the screen: it leaves x 0-130 and 670-800 free, where the menu and replay
  // buttons (150 x 64 at scale 0.8, centred on x 60 and 740) lie beneath it.
  Canvas c(540, 360);
  cairo_t* cr = c.cr();
  Panel(cr, 4, 30, 532, 326, 26, Hex(0x2a2440));
  Ribbon(cr, 270, 38, 300, 62, pal::kRed, "GAME OVER", 40);
  // the wreck: a jet going down in smoke
  for (int i = 0; i < 6; ++i) {
    double x = 170 + i * 24, y = 96 - i * 7, r = 9 + i * 3;
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    Set(cr, Mix(Hex(0x8a8595), Hex(0x4a4558), i / 6.0), 0.55 - i * 0.06);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 204, 116);
  cairo_rotate(cr, Deg(24));
  cairo_translate(cr, -66, -20);
  DrawJet(cr, 1, 3);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 296 - 60 * 0.7, 132 - 60 * 0.7);
  cairo_scale(cr, 0.7, 0.7);
  DrawExplosion(cr, 3);
  cairo_restore(cr);
  Text(cr, "YOUR JET WENT DOWN", 270, 176, {.size = 24, .fill = pal::kSteel});
  cairo_move_to(cr, 70, 196);
  cairo_line_to(cr, 470, 196);
  Set(cr, pal::kCyan, 0.3);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // the share icons (100 px at scale 0.7) sit centred on panel y 270, scene y 330
  Text(cr, "SHARE AND EARN  +1000  COINS", 270, 215, {.size = 18, .fill = pal::kYellow});
  return c;
}

Canvas LevelCompletePanel() {
  // 540 x 300 centred on the screen; the replay and next buttons sit on it at scene y 290.
  Canvas c(540, 300);
  cairo_t* cr = c.cr();
  Panel(cr, 4, 28, 532, 268, 26, Hex(0x1d3a4a));
  Ribbon(cr, 270, 36, 330, 62, pal::kGreen, "WORLD COMPLETE", 38);
  for (int i = -1; i <= 1; ++i) {
    double x = 270 + i * 70, y = 112 - (i == 0 ? 10 : 0), r = i == 0 ? 32 : 25;
    cairo_new_path(cr);
    for (int k = 0; k < 5; ++k) {
      double a = -M_PI / 2 + k * 2 * M_PI / 5, b = a + M_PI / 5;
      cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
      cairo_line_to(cr, x + r * 0.45 * std::cos(b), y + r * 0.45 * std::sin(b));
    }
    cairo_close_path(cr);
    RadialGradient(cr, x, y, 0, r, {{0, Lighter(pal::kYellow, 0.5)}, {1, pal::kGold}}, x - r * 0.3,
                   y - r * 0.4);
    cairo_fill_preserve(cr);
    Outline(cr, 2.5);
    cairo_new_path(cr);
  }
  Text(cr, "1000 UFOS DESTROYED", 270, 165, {.size = 24, .fill = pal::kWhite});
  return c;
}

// Social marks, drawn as simple letter and bird shapes on coloured tiles.
void SocialTile(cairo_t* cr, double x, double y, double s, Rgb base) {
  RoundRect(cr, x, y + 3, s, s - 3, s * 0.22);
  Set(cr, pal::kInk, 0.35);
  cairo_fill(cr);
  RoundRect(cr, x, y, s, s - 3, s * 0.22);
  VerticalGradient(cr, y, y + s, {{0, Lighter(base, 0.25)}, {1, Darker(base, 0.2)}});
  cairo_fill_preserve(cr);
  Outline(cr, 2);
  cairo_new_path(cr);
  RoundRect(cr, x + 4, y + 3, s - 8, s * 0.42, s * 0.18);
  Set(cr, {1, 1, 1}, 0.14);
  cairo_fill(cr);
}

void Bird(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 24, s / 24);
  cairo_move_to(cr, -11, 4);
  cairo_curve_to(cr, -6, 10, 6, 10, 10, 0);
  cairo_line_to(cr, 12, -6);
  cairo_line_to(cr, 9, -5);
  cairo_curve_to(cr, 8, -9, 3, -10, 1, -6);
  cairo_curve_to(cr, 0, -4, 0, -3, 0.5, -2);
  cairo_curve_to(cr, -4, -2.5, -8, -5, -10, -8);
  cairo_curve_to(cr, -11, -5, -10, -3, -8, -1.5);
  cairo_curve_to(cr, -9.5, -1.5, -10.5, -2, -11, -2.5);
  cairo_curve_to(cr, -10.5, 0, -9, 1.5, -7, 2.2);
  cairo_curve_to(cr, -8.5, 3.2, -10, 3.8, -11, 4);
  cairo_close_path(cr);
  cairo_restore(cr);
  Set(cr, pal::kWhite);
  cairo_fill(cr);
}

}  // namespace

// Shared with the get-coins screen's reward buttons.
void DrawSocialMark(cairo_t* cr, int which, double x, double y, double s) {
  static const Rgb kColours[3] = {Hex(0x3b5bb8), Hex(0x23a0ea), Hex(0xdc4a38)};
  SocialTile(cr, x, y, s, kColours[which]);
  double cx = x + s / 2, cy = y + s / 2 - 1.5;
  if (which == 0)
    Text(cr, "f", cx + s * 0.04, cy + s * 0.06, {.size = s * 0.78, .fill = pal::kWhite});
  else if (which == 1)
    Bird(cr, cx, cy, s * 0.62);
  else
    Text(cr, "g+", cx, cy, {.size = s * 0.5, .fill = pal::kWhite});
}

void MakeFlightUi(Registry& reg) {
  reg.Image("go.png", RoundButton(108, 108, 54, 52, 50, pal::kGreen, Glyph::kPlay, "GO"));
  reg.Image("flyBtn.png", RoundButton(108, 108, 54, 52, 50, pal::kBlue, Glyph::kArrowUp, "FLY"));
  // Sits on the screen's left edge (left edge at x 0).
  reg.Image("gun_btn.png", RoundButton(112, 108, 60, 52, 50, pal::kRed, Glyph::kCrosshair, "FIRE"));
  reg.Image("pause.png", RoundButton(64, 64, 32, 30, 28, Hex(0x4a5a78), Glyph::kPause, ""));
  reg.Image("menu_btn.png", TextButton({.w = 124,
                                        .h = 60,
                                        .label = "MENU",
                                        .base = pal::kBlue,
                                        .has_glyph = true,
                                        .glyph = Glyph::kMenu,
                                        .tab = true}));
  {
    // Points down at rest; the scene turns it up while the fly button is held.
    Canvas c(40, 52);
    DrawGlyph(c.cr(), Glyph::kArrowUp, 20, 26, 40);
    cairo_t* cr = c.cr();
    Canvas flipped(40, 52);
    cairo_translate(flipped.cr(), 40, 52);
    cairo_rotate(flipped.cr(), M_PI);
    cairo_set_source_surface(flipped.cr(), c.surface(), 0, 0);
    cairo_paint(flipped.cr());
    (void)cr;
    reg.Image("arrow.png", std::move(flipped));
  }
  reg.Image("error.png", ErrorStrip());
  reg.Image("aircraft_egt.png", EgtDial());
  reg.Image("aircraft_egt_arrow.png", EgtNeedle());
  reg.Image("no_fuel.png", NoFuel(), 2);
  reg.Image("intro.png", Intro());
  reg.Image("paused.png", Paused());
  // Ceiling and floor strips: left edge at x 0, centred on y -10 and 530. At 800 x 80 the ceiling
  // spans y -50..30 and the floor 490..570: the jet bumps its head just below the top edge and
  // crashes with its centre at about y 465, still in view.
  reg.Image("invisiblePng.png", Canvas(800, 40));
  reg.Image("game_over_bg.png", GameOverPanel());
  reg.Image("level_complete.png", LevelCompletePanel());
  reg.Image("menu_level_btn.png", TextButton({.w = 150,
                                              .h = 64,
                                              .label = "MENU",
                                              .base = pal::kBlue,
                                              .has_glyph = true,
                                              .glyph = Glyph::kMenu}));
  reg.Image("replay_level_btn.png", TextButton({.w = 150,
                                                .h = 64,
                                                .label = "REPLAY",
                                                .base = pal::kOrange,
                                                .has_glyph = true,
                                                .glyph = Glyph::kReplay}));
  reg.Image("next_level_btn.png", TextButton({.w = 150,
                                              .h = 64,
                                              .label = "NEXT",
                                              .base = pal::kGreen,
                                              .has_glyph = true,
                                              .glyph = Glyph::kArrowRight,
                                              .glyph_after = true}));
  reg.Image("change_bg_color.png", TextButton({.w = 200,
                                               .h = 58,
                                               .label = "SKY COLOUR",
                                               .base = pal::kPurple,
                                               .has_glyph = true,
                                               .glyph = Glyph::kPalette}));
  reg.Image("mix.png", TextButton({.w = 150,
                                   .h = 58,
                                   .label = "MIX",
                                   .base = pal::kPurple,
                                   .has_glyph = true,
                                   .glyph = Glyph::kShuffle}));
  const char* names[3] = {"facebook_icon.png", "twitter_icon.png", "google_icon.png"};
  for (int i = 0; i < 3; ++i) {
    Canvas c(100, 100);
    DrawSocialMark(c.cr(), i, 4, 4, 92);
    reg.Image(names[i], std::move(c));
  }
}

}  // namespace artgen
