// Front-end screens: chrome buttons, selection tiles and their locked forms, upgrade icons,
// the loader rings, the reward buttons and the designer's buttons.
#include <cmath>
#include <functional>

#include "generators.h"

namespace artgen {
namespace {

// Composes the menu pictures from shared drawing helpers and registers them under their file
// names. The tile functions hand Card a callback that paints the picture window, while Card
// supplies the frame, clipping and label. Where an item can be locked, MakeScreens passes the
// finished tile to Locked, which draws a greyed copy with a padlock and tag, and only then moves
// the original into the registry. Prices and reward amounts pass through Thousands, which expects
// zero or more because it would treat a minus sign as a digit.
std::string Thousands(long v) {
  std::string s = std::to_string(v), out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three, except at the
    // start: 250000 gets one at i = 3 and becomes "250,000".
    if (i && (s.size() - i) % 3 == 0) out += ',';
    out += s[i];
  }
  return out;
}

// ---- selection tiles ----

// A card: rounded frame, a picture window drawn by `art`, and a label band along the bottom.
Canvas Card(int w, int h, Rgb frame, const std::string& label,
            const std::function<void(cairo_t*, double, double, double, double)>& art) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // The band takes 24% of the height. A 300 by 200 card has a 48 high band and leaves a picture
  // window of 282 by 134 at (9, 9).
  const double r = 20, band = h * 0.24;
  // The shadow ends 3 px below the frame, and that strip is what remains visible once the frame is
  // painted over it.
  RoundRect(cr, 3, 6, w - 6, h - 7, r);
  Set(cr, pal::kInk, 0.4);
  cairo_fill(cr);
  RoundRect(cr, 2, 2, w - 4, h - 6, r);
  VerticalGradient(cr, 0, h, {{0, Lighter(frame, 0.3)}, {1, Darker(frame, 0.25)}});
  cairo_fill_preserve(cr);
  Outline(cr, 2.5);
  cairo_new_path(cr);
  // picture window
  double wx = 9, wy = 9, ww = w - 18, wh = h - 18 - band;
  cairo_save(cr);
  // The window lies 7 px inside the frame's edge, so taking 7 off the radius keeps the two corners
  // concentric.
  RoundRect(cr, wx, wy, ww, wh, r - 7);
  cairo_clip(cr);
  // `art` may paint past the window, as the clip cuts it off, and the surrounding save and restore
  // undo its style and transform changes.
  art(cr, wx, wy, ww, wh);
  // inner shade at the window's top for depth
  cairo_rectangle(cr, wx, wy, ww, 10);
  VerticalGradient(cr, wy, wy + 10, {{0, pal::kInk, 0.3}, {1, pal::kInk, 0}});
  cairo_fill(cr);
  cairo_restore(cr);
  // The window's edge is traced again after the clip is gone; under the clip the outer half of
  // this stroke would be lost.
  RoundRect(cr, wx, wy, ww, wh, r - 7);
  Outline(cr, 2, pal::kInk, 0.8);
  cairo_new_path(cr);
  // The text starts at 56% of the band's height and shrinks if needed to leave 15 px at either
  // side.
  Text(cr, label, w / 2.0, h - 6 - band / 2 - 2, LabelStyle(FitSize(cr, label, band * 0.56, w - 30), frame));
  // sheen on the frame
  RoundRect(cr, 6, 4, w - 12, 3, 2);
  Set(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  return c;
}

// The locked form: the same tile, greyed and dimmed, with a padlock and the price over it.
Canvas Locked(const Canvas& open, long price) {
  // The open tile is only read here, so the caller can still register it afterwards.
  Canvas c(open.w(), open.h());
  cairo_t* cr = c.cr();
  // take the colour out: blend grey's saturation in, then cut the result back to the tile's shape
  cairo_push_group(cr);
  cairo_set_source_surface(cr, open.surface(), 0, 0);
  cairo_paint(cr);
  // Grey has no saturation, so this blend removes the colour but keeps the light and dark of the
  // tile. It also paints grey over the transparent corners, which is why the mask is needed.
  cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  cairo_pop_group_to_source(cr);
  // Popping the group brought back the operator in force before the push, so this mask is drawn
  // normally and not with the saturation blend.
  cairo_mask_surface(cr, open.surface(), 0, 0);
  // ATOP darkens in proportion to what is already there, so the corners stay transparent. The
  // operator must go back to OVER before the lock is drawn.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  Set(cr, Hex(0x0c1322), 0.45);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  // the lock and the price sit in the picture window, above the name
  double s = std::min(open.w(), open.h()) * 0.36;
  DrawLock(cr, open.w() / 2.0, open.h() * 0.31, s);
  // A price of zero means there is nothing to pay with coins: the tag reads "LOCKED", and the coin
  // and the gold pill are left out.
  std::string tag = price > 0 ? Thousands(price) : "LOCKED";
  double size = open.h() * 0.1;
  Ink ink = Measure(cr, tag, size);
  // The pill allows 1.3 sizes of padding, plus 1.5 for the coin when there is a price. On a 200
  // high tile the size is 20, so a priced pill is 56 wider than its text.
  double pw = ink.w + (price > 0 ? size * 1.5 : 0) + size * 1.3, ph = size * 1.65;
  double px = open.w() / 2.0 - pw / 2, py = open.h() * 0.585 - ph / 2;
  ButtonBody(cr, px, py, pw, ph, ph / 2, price > 0 ? pal::kGold : pal::kSteelDark);
  double tx = open.w() / 2.0;
  if (price > 0) {
    DrawCoin(cr, px + size * 0.55 + size * 0.55, py + ph / 2 - 1, size * 0.55, pal::kGold, "");
    // Half of the coin's 1.5 sizes, so the text is centred in the space to the right of the coin.
    tx += size * 0.75;
  }
  Text(cr, tag, tx, py + ph / 2 - 1, LabelStyle(size, pal::kGold));
  return c;
}

void SkyWindow(cairo_t* cr, double x, double y, double w, double h, Rgb sky) {
  cairo_rectangle(cr, x, y, w, h);
  VerticalGradient(cr, y, y + h, {{0, Darker(sky, 0.15)}, {1, Lighter(sky, 0.35)}});
  cairo_fill(cr);
}

// Entry 0 is a filler so that the jet number is the index. The price table below uses the same
// order, and the two must be changed together.
const char* kJetNames[6] = {"", "SKARVEL", "AIR FORCE", "SPACE SHUTTLE", "AIR FORCE 2", "MINI JET"};
const long kJetPrice[6] = {0, 0, 250000, 500000, 750000, 100000};
const char* kWorldNames[9] = {"",        "HILLS",  "CITY",      "DESERT",  "ICE",
                              "STATION", "NEBULA", "ASTEROIDS", "MY WORLD"};
// World 1 has no locked form. World 8 has one, but its price of 0 makes the tag say "LOCKED".
const long kWorldPrice[9] = {0, 0, 250000, 500000, 750000, 1000000, 1250000, 1500000, 0};

Canvas PlaneTile(int jet) {
  return Card(300, 200, Hex(0x3f6fb0), kJetNames[jet],
              [jet](cairo_t* cr, double x, double y, double w, double h) {
                SkyWindow(cr, x, y, w, h, Hex(0x4a92c9));
                // speed lines behind the jet
                for (int i = 0; i < 5; ++i) {
                  // The lines alternate between two starting points and grow by 9 px each, from 60
                  // to 96.
                  double ly = y + 30 + i * 22, lx = x + 10 + (i % 2) * 30;
                  cairo_move_to(cr, lx, ly);
                  cairo_line_to(cr, lx + 60 + i * 9, ly);
                  Set(cr, pal::kWhite, 0.35);
                  cairo_set_line_width(cr, 3);
                  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                  cairo_stroke(cr);
                }
                double s = 1.95;
                cairo_save(cr);
                // The jet is drawn from its top left corner, so half its scaled size is taken off
                // to centre it, with a nudge of (4, 2). Translating before scaling keeps these
                // offsets in tile pixels.
                cairo_translate(cr, x + w / 2 - kJetW * s / 2 + 4, y + h / 2 - kJetH * s / 2 + 2);
                cairo_scale(cr, s, s);
                DrawJet(cr, jet, 0);
                cairo_restore(cr);
              });
}

Canvas TerrainTile(int world) {
  Rgb frame = world >= 5 && world <= 7 ? Hex(0x4a3f8f) : (world == 8 ? Hex(0xb0602a) : Hex(0x2f8a5a));
  // World 8 shows its name alone; the others get a number too, as in "WORLD 1 · HILLS".
  std::string label =
      world == 8 ? std::string("MY WORLD") : "WORLD " + std::to_string(world) + " · " + kWorldNames[world];
  return Card(300, 200, frame, label, [world](cairo_t* cr, double x, double y, double w, double h) {
    if (world == 8) {
      // the designer: a paper canvas with a drawn jet and a brush
      cairo_rectangle(cr, x, y, w, h);
      Set(cr, Hex(0xf6f1e6));
      cairo_fill(cr);
      // Body, wing and tail strokes collect in one path and are stroked together, so they share
      // one colour and width.
      cairo_move_to(cr, x + 60, y + 70);
      cairo_curve_to(cr, x + 90, y + 52, x + 170, y + 50, x + 215, y + 68);
      cairo_curve_to(cr, x + 170, y + 86, x + 100, y + 90, x + 60, y + 70);
      cairo_move_to(cr, x + 110, y + 62);
      cairo_line_to(cr, x + 90, y + 30);
      cairo_line_to(cr, x + 130, y + 58);
      cairo_move_to(cr, x + 120, y + 80);
      cairo_line_to(cr, x + 100, y + 110);
      cairo_line_to(cr, x + 150, y + 80);
      Set(cr, Hex(0x966432));
      cairo_set_line_width(cr, 5);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      cairo_move_to(cr, x + 40, y + 68);
      cairo_line_to(cr, x + 56, y + 70);
      // The width and round caps from the previous stroke still apply; only the colour changes.
      Set(cr, pal::kOrange);
      cairo_stroke(cr);
      for (int i = 0; i < 5; ++i) {
        Rgb cs[5] = {pal::kRed, pal::kYellow, pal::kGreen, pal::kBlue, pal::kPurple};
        cairo_arc(cr, x + 30 + i * 22, y + h - 18, 8, 0, 2 * M_PI);
        Set(cr, cs[i]);
        cairo_fill_preserve(cr);
        Outline(cr, 1.5);
        cairo_new_path(cr);
      }
      cairo_save(cr);
      cairo_translate(cr, x + w - 60, y + h - 50);
      // The brush is built upright with its tip at y -34. Turning it by -0.8 radians, about 46
      // degrees anticlockwise, points the tip to the upper left.
      cairo_rotate(cr, -0.8);
      RoundRect(cr, -4, -10, 8, 60, 3);
      ShadeFill(cr, Hex(0xd9a35a), -10, 50);
      Outline(cr, 1.5);
      cairo_new_path(cr);
      cairo_move_to(cr, -5, -10);
      cairo_curve_to(cr, -6, -22, -1, -30, 0, -34);
      cairo_curve_to(cr, 1, -30, 6, -22, 5, -10);
      cairo_close_path(cr);
      Set(cr, Hex(0x966432));
      cairo_fill_preserve(cr);
      Outline(cr, 1.5);
      cairo_restore(cr);
      return;
    }
    SkyWindow(cr, x, y, w, h, WorldSky(world));
    // With a window 134 high the scale is 0.335. The translation below puts the level's x 400 in
    // the middle and its bottom edge on the window's bottom.
    double s = h / 400.0;  // show the lower part of the level, where its landmarks are
    cairo_save(cr);
    cairo_translate(cr, x + w / 2 - 400 * s, y + h - kTileH * s);
    cairo_scale(cr, s, s);
    // Order decides depth: worlds 5 and 6 have their far layer behind the level, whereas world 7
    // has it painted over the level.
    if (world >= 5 && world <= 6) DrawFarLayer(cr, world);
    DrawLevel(cr, world);
    if (world == 7) DrawFarLayer(cr, world);
    cairo_restore(cr);
  });
}

Canvas SpeedTile(int n) {
  // Entry 0 is a filler, so colours are looked up directly by speed 1 to 4.
  const Rgb colours[5] = {{}, pal::kGreen, Hex(0xb6cf3a), pal::kOrange, pal::kRed};
  return Card(180, 180, Hex(0x3a4c6e), "SPEED " + std::to_string(n),
              [n, colours](cairo_t* cr, double x, double y, double w, double h) {
                SkyWindow(cr, x, y, w, h, Hex(0x233552));
                double cx = x + w / 2, cy = y + h * 0.66, r = h * 0.5;
                // speedometer arc in four steps, lit up to this speed
                for (int k = 1; k <= 4; ++k) {
                  // The gauge is the upper half circle, from left to right in steps of 45 degrees.
                  // Trimming 0.05 radians from both ends leaves a gap between neighbours.
                  double a0 = M_PI + (k - 1) * M_PI / 4 + 0.05, a1 = M_PI + k * M_PI / 4 - 0.05;
                  cairo_arc(cr, cx, cy, r, a0, a1);
                  Set(cr, k <= n ? colours[k] : Hex(0x4a5a78));
                  cairo_set_line_width(cr, 12);
                  cairo_stroke(cr);
                }
                // The needle points to the middle of the current step: speed 1 gives 202.5 degrees
                // and speed 4 gives 337.5.
                double a = M_PI + (n - 0.5) * M_PI / 4;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + r * 0.82 * std::cos(a), cy + r * 0.82 * std::sin(a));
                Set(cr, pal::kWhite);
                cairo_set_line_width(cr, 4);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(cr);
                cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
                Set(cr, pal::kWhite);
                cairo_fill_preserve(cr);
                Outline(cr, 1.5);
                cairo_new_path(cr);
                // chevrons, one per step
                double cw = 13, total = n * cw;
                for (int i = 0; i < n; ++i) {
                  // A chevron is 7 wide in a 13 wide cell, and the offset of 3 leaves equal room
                  // on both sides, which keeps the row centred for any count.
                  double chx = cx - total / 2 + i * cw + 3, chy = y + h - 16;
                  cairo_move_to(cr, chx, chy - 7);
                  cairo_line_to(cr, chx + 7, chy);
                  cairo_line_to(cr, chx, chy + 7);
                  Set(cr, colours[n]);
                  cairo_set_line_width(cr, 3.5);
                  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                  cairo_stroke(cr);
                }
              });
}

// ---- upgrade icons ----
Canvas UpgradeIcon(int item) {
  // `item` runs from 1 to 4 and indexes both tables; entry 0 is a filler. Item 4 is drawn by the
  // switch's default case.
  const Rgb bases[5] = {{}, pal::kRed, pal::kBlue, pal::kGold, pal::kGreen};
  const char* words[5] = {"", "FUEL", "SHIELD", "ROCKETS", "WEIGHT"};
  Canvas c(130, 130);
  cairo_t* cr = c.cr();
  RoundBody(cr, 65, 62, 58, bases[item]);
  cairo_arc(cr, 65, 62, 46, 0, 2 * M_PI);
  Set(cr, pal::kInk, 0.18);
  cairo_fill(cr);
  switch (item) {
    case 1:
      DrawFuelCan(cr, 65, 52, 52);
      break;
    case 2:
      DrawShieldEmblem(cr, 65, 52, 50, pal::kCyan);
      break;
    case 3:
      for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 38 + i * 6, 42 + i * 18);
        DrawRocket(cr, 0, 0, 50, 10, pal::kSteel, pal::kRed);
        cairo_restore(cr);
      }
      break;
    default: {
      cairo_save(cr);
      // Puts the point (66.5, 20.5) of the jet's own drawing at (65, 44) on the icon, above the
      // arrow.
      cairo_translate(cr, 65 - 66.5 * 0.62, 44 - 20.5 * 0.62);
      cairo_scale(cr, 0.62, 0.62);
      DrawJet(cr, 1, 0);
      cairo_restore(cr);
      // lighter: the arrow points down
      cairo_save(cr);
      cairo_translate(cr, 65, 70);
      cairo_rotate(cr, M_PI);
      DrawGlyph(cr, Glyph::kArrowUp, 0, 0, 22, pal::kWhite);
      cairo_restore(cr);
      break;
    }
  }
  // The ribbon comes last so that it lies over the picture and the lower part of the disc.
  Ribbon(cr, 65, 102, 84, 26, Darker(bases[item], 0.1), words[item], 17);
  return c;
}

// ---- loading rings ----
Canvas Ring(int size, double r, double width, Rgb c0, int segments, double sweep) {
  Canvas c(size, size);
  cairo_t* cr = c.cr();
  double cx = size / 2.0;
  // faint full track
  cairo_arc(cr, cx, cx, r, 0, 2 * M_PI);
  Set(cr, c0, 0.12);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // the tail fades behind the head, so the spin reads as clockwise
  for (int i = 0; i < segments; ++i) {
    double t = (i + 1.0) / segments;
    // Arcs start at the top and fill 78% of their share. On the big ring that is 17.3 px of 22.2,
    // and the round caps, 6 px at either end, bridge the gap.
    double a0 = -M_PI / 2 + sweep * i / segments, a1 = -M_PI / 2 + sweep * (i + 0.78) / segments;
    cairo_arc(cr, cx, cx, r, a0, a1);
    // Opacity climbs from near 0.15 at the tail to exactly 1 at the last segment, where t is 1.
    Set(cr, Lighter(c0, t * 0.3), 0.15 + 0.85 * t);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // The glow marks the full end of the sweep, slightly ahead of the last arc, which stops at 78%
  // of its share.
  double ah = -M_PI / 2 + sweep;
  double hx = cx + r * std::cos(ah), hy = cx + r * std::sin(ah);
  RadialGradient(cr, hx, hy, 0, width * 2, {{0, pal::kWhite, 0.9}, {0.4, c0, 0.6}, {1, c0, 0}});
  cairo_arc(cr, hx, hy, width * 2, 0, 2 * M_PI);
  cairo_fill(cr);
  return c;
}

// ---- get-coins reward buttons ----
Canvas Reward(int which, const std::string& verb, long coins) {
  Canvas c(170, 210);
  cairo_t* cr = c.cr();
  Panel(cr, 3, 3, 164, 204, 22, Hex(0x223455));
  // `which` selects the mark here; the wording and the amount come separately from the caller, so
  // the three must be kept matched there.
  DrawSocialMark(cr, which, 40, 16, 90);
  Text(cr, verb, 85, 128, {.size = 22, .fill = pal::kWhite});
  ButtonBody(cr, 14, 148, 142, 46, 23, pal::kGold);
  DrawCoin(cr, 38, 170, 13, pal::kGold, "");
  std::string amount = Thousands(coins);
  amount.insert(amount.begin(), '+');  // (GCC 12 warns falsely on "+" + string)
  Text(cr, amount, 96, 170, LabelStyle(24, pal::kGold));
  return c;
}

}  // namespace

void DrawLock(cairo_t* cr, double cx, double cy, double s) {
  cairo_save(cr);
  // The lock is drawn in a 100 by 100 box centred on (cx, cy), so its line widths scale with s.
  cairo_translate(cr, cx - s / 2, cy - s / 2);
  cairo_scale(cr, s / 100, s / 100);
  // shackle
  cairo_arc(cr, 50, 42, 24, M_PI, 2 * M_PI);
  cairo_line_to(cr, 74, 52);
  Set(cr, pal::kInk);
  cairo_set_line_width(cr, 17);
  cairo_stroke(cr);
  cairo_arc(cr, 50, 42, 24, M_PI, 2 * M_PI);
  cairo_move_to(cr, 26, 42);
  cairo_line_to(cr, 26, 52);
  cairo_move_to(cr, 74, 42);
  cairo_line_to(cr, 74, 52);
  LinearGradient(cr, 20, 0, 80, 0, {{0, pal::kWhite}, {1, pal::kSteelDark}});
  // Laid over the 17 wide ink stroke, this 10 wide one leaves 3.5 units of ink on either side of
  // the bow.
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
  // body
  RoundRect(cr, 14, 48, 72, 50, 10);
  // The body starts at y 48 while the shackle's legs run to 52, so painting it afterwards hides
  // their ends.
  ShadeFill(cr, pal::kGold, 48, 98, 0.45, 0.35);
  Outline(cr, 4);
  cairo_new_path(cr);
  RoundRect(cr, 20, 53, 60, 10, 5);
  Set(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  cairo_arc(cr, 50, 70, 7, 0, 2 * M_PI);
  cairo_move_to(cr, 46, 72);
  cairo_line_to(cr, 44, 86);
  cairo_line_to(cr, 56, 86);
  cairo_line_to(cr, 54, 72);
  Set(cr, Darker(pal::kGold, 0.6));
  cairo_fill(cr);
  cairo_restore(cr);
}

void MakeScreens(Registry& reg) {
  // bottom-row buttons: 190 x 64, three to a row with centres 250 apart
  auto row = [&](const char* name, const char* label, Rgb base, Glyph g, bool after) {
    reg.Image(name, TextButton({.w = 190,
                                .h = 64,
                                .label = label,
                                .base = base,
                                .has_glyph = true,
                                .glyph = g,
                                .glyph_after = after}));
  };
  row("more_btn.png", "ABOUT", pal::kBlue, Glyph::kInfo, false);
  row("get_coins.png", "GET COINS", pal::kGold, Glyph::kCoin, false);
  row("next_btn.png", "NEXT", pal::kGreen, Glyph::kArrowRight, true);
  row("buy_btn.png", "BUY", pal::kOrange, Glyph::kCart, false);
  row("plane_btn.png", "JETS", pal::kBlue, Glyph::kArrowLeft, false);
  row("terrain_btn.png", "WORLDS", pal::kBlue, Glyph::kArrowLeft, false);
  row("upgrade_btn.png", "UPGRADE", pal::kOrange, Glyph::kArrowUp, false);
  // Built without `row` because this button is smaller, 170 by 60.
  reg.Image("back_btn.png", TextButton({.w = 170,
                                        .h = 60,
                                        .label = "BACK",
                                        .base = pal::kBlue,
                                        .has_glyph = true,
                                        .glyph = Glyph::kArrowLeft}));
  // top-right chrome: 64 x 64 round toggles and the leaderboard button
  reg.Image("leaderboard_btn.png", RoundButton(64, 64, 32, 30, 28, pal::kPurple, Glyph::kTrophy, ""));
  // The on and off pictures of a toggle share size and position, so swapping them in place changes
  // just the colour and the symbol.
  reg.Image("sound_on.png", RoundButton(64, 64, 32, 30, 28, pal::kTeal, Glyph::kSpeaker, ""));
  reg.Image("sound_off.png", RoundButton(64, 64, 32, 30, 28, pal::kSteelDark, Glyph::kSpeakerOff, ""));
  reg.Image("music_on.png", RoundButton(64, 64, 32, 30, 28, pal::kTeal, Glyph::kNote, ""));
  reg.Image("music_off.png", RoundButton(64, 64, 32, 30, 28, pal::kSteelDark, Glyph::kNoteOff, ""));

  for (int j = 1; j <= 5; ++j) {
    Canvas open = PlaneTile(j);
    // The locked copy must be made before the next line moves `open` away. Jet 1 gets no locked
    // picture.
    if (j >= 2) reg.Image("plane_" + std::to_string(j) + "L.png", Locked(open, kJetPrice[j]));
    reg.Image("plane_" + std::to_string(j) + ".png", std::move(open));
  }
  for (int w = 1; w <= 8; ++w) {
    Canvas open = TerrainTile(w);
    if (w >= 2) reg.Image("terrain_" + std::to_string(w) + "L.png", Locked(open, kWorldPrice[w]));
    reg.Image("terrain_" + std::to_string(w) + ".png", std::move(open));
  }
  for (int s = 1; s <= 4; ++s) {
    Canvas open = SpeedTile(s);
    // Speeds carry no price, so the 0 makes their tags read "LOCKED".
    if (s >= 2) reg.Image("speed_" + std::to_string(s) + "L.png", Locked(open, 0));
    reg.Image("speed_" + std::to_string(s) + ".png", std::move(open));
  }
  // The order must follow the item numbers in UpgradeIcon: fuel, shield, rockets, weight.
  const char* icons[5] = {"", "inapp_gas.png", "inapp_shield.png", "inapp_bullet.png", "inapp_jet.png"};
  for (int i = 1; i <= 4; ++i) reg.Image(icons[i], UpgradeIcon(i));

  // The word "Loading" (Antonio 65 at 0.7) sits inside both rings.
  reg.Image("loaderBig.png", Ring(236, 106, 12, pal::kCyan, 24, M_PI * 1.6));
  // The small ring's outer edge is at 78 + 4 = 82 and the big one's inner edge at 106 - 6 = 100,
  // so the tracks stay apart around a shared centre.
  reg.Image("loaderSmall.png", Ring(176, 78, 8, pal::kOrange, 16, M_PI * 1.2));

  reg.Image("gold_facebook.png", Reward(0, "LIKE US", 20000));
  reg.Image("gold_twitter.png", Reward(1, "FOLLOW US", 15000));
  reg.Image("gold_google.png", Reward(2, "FOLLOW US", 10000));
}

}  // namespace artgen
