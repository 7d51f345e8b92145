// Buttons, panels and pictograms shared by the flight scene and the front-end screens.
#include <cmath>
#include <functional>
#include <vector>

#include "generators.h"

namespace artgen {
namespace {

// A pictogram is a few parts, each a filled path or a stroked one; all parts get their ink edge
// before any gets its fill, so overlapping parts merge into one clean shape.
struct Part {
  // Adds geometry to the current path in canvas coordinates and must not paint or keep state,
  // because PaintParts calls it once in each of its three passes.
  std::function<void(cairo_t*)> path;
  double stroke = 0;  // 0: fill the path
};

// Replays the whole list three times: a faint ink shadow shifted down, the ink edge, then the
// plain fill. A stroke is centred on its path, so the extra width is twice the edge: an edge of
// 3.2 adds 6.4 and shows 3.2 on each side.
void PaintParts(cairo_t* cr, const std::vector<Part>& parts, double edge, Rgb fill) {
  auto pass = [&](double extra, Rgb c, double a, double dy) {
    for (const Part& p : parts) {
      cairo_save(cr);
      // The shift has to come before the path callback, since cairo transforms points as they are
      // added.
      cairo_translate(cr, 0, dy);
      // Cairo does not save the path with the rest of its state, so leftover points from the
      // caller would otherwise join this part.
      cairo_new_path(cr);
      p.path(cr);
      Set(cr, c, a);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      if (p.stroke > 0) {
        cairo_set_line_width(cr, p.stroke + extra);
        cairo_stroke(cr);
      } else {
        // In the fill pass extra is 0 and no border is stroked. Otherwise the stroke keeps the
        // path so that the interior can be filled as well.
        if (extra > 0) {
          cairo_set_line_width(cr, extra);
          cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
      }
      cairo_restore(cr);
    }
  };
  pass(edge * 2, pal::kInk, 0.35, edge * 1.2);
  pass(edge * 2, pal::kInk, 0.9, 0);
  pass(0, fill, 1, 0);
}

// Walks ten corners clockwise from the top, alternating radius ro and ri every 36 degrees. The
// first cairo_line_to acts as a move only when there is no current point, so callers clear the
// path first.
void Star(cairo_t* cr, double cx, double cy, double ro, double ri) {
  for (int i = 0; i < 5; ++i) {
    double a = -M_PI / 2 + i * 2 * M_PI / 5, b = a + M_PI / 5;
    cairo_line_to(cr, cx + ro * std::cos(a), cy + ro * std::sin(a));
    cairo_line_to(cr, cx + ri * std::cos(b), cy + ri * std::sin(b));
  }
  cairo_close_path(cr);
}

}  // namespace

// The switch turns the glyph into parts, PaintParts draws them, and a few glyphs then get details
// in other colours. The path lambdas reach cx, cy and u by reference through P, so parts must be
// painted before this function returns and never stored.
void DrawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, Rgb fill) {
  // With s = 48, u is 2 and the grid point (-9, -4) lands 18 left of and 8 above the centre.
  const double u = s / 24.0;  // glyphs are designed on a 24-unit grid centred on (0, 0)
  auto P = [&](double x, double y) { return std::pair{cx + x * u, cy + y * u}; };
  auto poly = [&](std::vector<std::pair<double, double>> pts) {
    // The points are copied because the argument is gone by the time PaintParts runs the closure.
    return [pts, P](cairo_t* c) {
      for (auto [x, y] : pts) {
        auto [px, py] = P(x, y);
        cairo_line_to(c, px, py);
      }
      cairo_close_path(c);
    };
  };
  // Like poly but left open, for parts that have a stroke width.
  auto line = [&](std::vector<std::pair<double, double>> pts) {
    return [pts, P](cairo_t* c) {
      for (auto [x, y] : pts) {
        auto [px, py] = P(x, y);
        cairo_line_to(c, px, py);
      }
    };
  };
  auto circle = [&](double x, double y, double r) {
    return [=](cairo_t* c) {
      // Starting a sub-path stops cairo from drawing a line from an earlier point to the start of
      // the arc.
      cairo_new_sub_path(c);
      cairo_arc(c, cx + x * u, cy + y * u, r * u, 0, 2 * M_PI);
    };
  };
  // Angles are in radians and grow clockwise on screen, since y points down. There is no new
  // sub-path here, so it counts on PaintParts having cleared the path.
  auto arc = [&](double x, double y, double r, double a0, double a1) {
    return [=](cairo_t* c) { cairo_arc(c, cx + x * u, cy + y * u, r * u, a0, a1); };
  };
  auto rect = [&](double x, double y, double w, double h, double r) {
    return [=](cairo_t* c) { RoundRect(c, cx + x * u, cy + y * u, w * u, h * u, r * u); };
  };
  // The edge scales with the glyph but never drops below 1, a floor that takes over when s is
  // under 15.
  const double edge = std::max(1.0, 1.6 * u);
  std::vector<Part> parts;
  switch (g) {
    case Glyph::kArrowRight:
      parts = {{poly({{-9, -4}, {1, -4}, {1, -10}, {11, 0}, {1, 10}, {1, 4}, {-9, 4}})}};
      break;
    case Glyph::kArrowLeft:
      parts = {{poly({{9, -4}, {-1, -4}, {-1, -10}, {-11, 0}, {-1, 10}, {-1, 4}, {9, 4}})}};
      break;
    case Glyph::kArrowUp:
      parts = {{poly({{-4, 9}, {-4, -1}, {-10, -1}, {0, -11}, {10, -1}, {4, -1}, {4, 9}})}};
      break;
    case Glyph::kReplay:
      // The arc runs from -63 to 243 degrees, leaving a 54 degree gap centred on the top. It
      // starts near (3.6, -7.1), where the arrowhead covers its end.
      parts = {{arc(0, 0, 8, -M_PI * 0.35, M_PI * 1.35), 4.5}, {poly({{3, -12.5}, {11.5, -7.5}, {3, -2}})}};
      break;
    case Glyph::kMenu:
      parts = {{rect(-10, -9, 20, 4.5, 2)}, {rect(-10, -2.25, 20, 4.5, 2)}, {rect(-10, 4.5, 20, 4.5, 2)}};
      break;
    case Glyph::kPause:
      parts = {{rect(-8, -10, 6, 20, 1.5)}, {rect(2, -10, 6, 20, 1.5)}};
      break;
    case Glyph::kPlay:
      parts = {{poly({{-7, -10}, {10, 0}, {-7, 10}})}};
      break;
    case Glyph::kSpeaker:
    case Glyph::kSpeakerOff:
      parts = {{poly({{-11, -4}, {-5, -4}, {2, -10}, {2, 10}, {-5, 4}, {-11, 4}})}};
      // Both speaker glyphs share the body above; only the two sound waves or the cross differ.
      if (g == Glyph::kSpeaker) {
        parts.push_back({arc(1, 0, 6, -M_PI / 4, M_PI / 4), 2.6});
        parts.push_back({arc(1, 0, 11, -M_PI / 4, M_PI / 4), 2.6});
      } else {
        parts.push_back({line({{6, -5}, {12, 5}}), 3});
        parts.push_back({line({{12, -5}, {6, 5}}), 3});
      }
      break;
    case Glyph::kNote:
    case Glyph::kNoteOff:
      parts = {{circle(-6, 6, 4)},
               {circle(6, 3.5, 4)},
               {poly({{-3.2, 6},
                      {-3.2, -8},
                      {9.8, -11},
                      {9.8, 3.5},
                      {7.6, 3.5},
                      {7.6, -6.6},
                      {-1, -4.6},
                      {-1, 6}})}};
      if (g == Glyph::kNoteOff) parts.push_back({line({{-11, -11}, {11, 11}}), 3.2});
      break;
    case Glyph::kTrophy:
      // The cup outline is mirrored about x = 0, so edit its points in pairs. The handles are half
      // circles bulging outwards, the left one passing through 180 degrees and the right one
      // through 0.
      parts = {{poly({{-8, -10},
                      {8, -10},
                      {7, -1},
                      {3, 3},
                      {2, 6},
                      {5, 7},
                      {5, 10},
                      {-5, 10},
                      {-5, 7},
                      {-2, 6},
                      {-3, 3},
                      {-7, -1}})},
               {arc(-8.5, -4.5, 4, M_PI / 2, M_PI * 1.5), 2.4},
               {arc(8.5, -4.5, 4, -M_PI / 2, M_PI / 2), 2.4}};
      break;
    case Glyph::kCrosshair:
      parts = {{circle(0, 0, 8), 3},           {line({{0, -12}, {0, -4}}), 3}, {line({{0, 12}, {0, 4}}), 3},
               {line({{-12, 0}, {-4, 0}}), 3}, {line({{12, 0}, {4, 0}}), 3},   {circle(0, 0, 1.8)}};
      break;
    case Glyph::kPalette:
      parts = {{[=](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, cx, cy);
        // Scaling a unit circle gives an ellipse 22 by 19 grid units. The restore drops the scale
        // but keeps the path, so the edge stroked later has an even width.
        cairo_scale(c, 11 * u, 9.5 * u);
        cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(c);
      }}};
      break;
    case Glyph::kSave:
      parts = {{poly({{-10, -10}, {6, -10}, {10, -6}, {10, 10}, {-10, 10}})}};
      break;
    case Glyph::kEraser:
      parts = {{poly({{-11, 4}, {1, -9}, {10, -1}, {-2, 11}, {-7, 11}})}, {line({{-3, 11}, {11, 11}}), 2.4}};
      break;
    case Glyph::kClose:
      parts = {{line({{-8, -8}, {8, 8}}), 4.5}, {line({{8, -8}, {-8, 8}}), 4.5}};
      break;
    case Glyph::kShuffle:
      parts = {{line({{-11, 6}, {-5, 6}, {3, -6}, {7, -6}}), 3},
               {line({{-11, -6}, {-5, -6}, {3, 6}, {7, 6}}), 3},
               {poly({{6, -10}, {12, -6}, {6, -2}})},
               {poly({{6, 2}, {12, 6}, {6, 10}})}};
      break;
    case Glyph::kInfo:
      parts = {{circle(0, -8, 2.8)}, {rect(-2.6, -3.5, 5.2, 14, 1.5)}};
      break;
    case Glyph::kPlus:
      parts = {{rect(-10, -3, 20, 6, 1.5)}, {rect(-3, -10, 6, 20, 1.5)}};
      break;
    case Glyph::kJet:
      // The nose points right along y = 0 and the lower half mirrors the upper, so a changed point
      // needs its twin changed too.
      parts = {{poly({{12, 0},
                      {4, -2.5},
                      {-2, -2.5},
                      {-7, -10},
                      {-10, -10},
                      {-7, -2.5},
                      {-11, -2},
                      {-11, 2},
                      {-7, 2.5},
                      {-10, 10},
                      {-7, 10},
                      {-2, 2.5},
                      {4, 2.5}})}};
      break;
    case Glyph::kGlobe:
      parts = {{circle(0, 0, 10), 2.6},
               {[=](cairo_t* c) {
                  cairo_save(c);
                  cairo_translate(c, cx, cy);
                  // The meridian is an ellipse 9 by 20 units, exactly as tall as the outer circle.
                  // As with the palette, the scale is undone before stroking.
                  cairo_scale(c, 4.5 * u, 10 * u);
                  cairo_arc(c, 0, 0, 1, 0, 2 * M_PI);
                  cairo_restore(c);
                },
                2.2},
               {line({{-10, 0}, {10, 0}}), 2.2}};
      break;
    case Glyph::kGauge:
      // Going from pi to 2 pi takes the arc over the top; needle and hub both sit on its centre at
      // (0, 4).
      parts = {{arc(0, 4, 10, M_PI, 2 * M_PI), 3}, {line({{0, 4}, {6, -3}}), 3}, {circle(0, 4, 2.5)}};
      break;
    case Glyph::kCoin:
      parts = {{circle(0, 0, 10)}};
      break;
    case Glyph::kCart:
      parts = {{line({{-12, -9}, {-8, -9}, {-5, 5}, {8, 5}, {10, -5}, {-6.5, -5}}), 3},
               {circle(-4, 10, 2.4)},
               {circle(7, 10, 2.4)}};
      break;
    case Glyph::kWrench:
      parts = {{line({{-8, 8}, {4, -4}}), 5}, {circle(6, -6, 6)}};
      break;
  }
  PaintParts(cr, parts, edge, fill);
  // details that sit on top of the white shape
  if (g == Glyph::kPalette) {
    Rgb dots[4] = {pal::kRed, pal::kYellow, pal::kGreen, pal::kBlue};
    for (int i = 0; i < 4; ++i) {
      // The angles are 198, 248.4, 298.8 and 349.2 degrees, which spreads the dots over the upper
      // rim from left to right.
      double a = M_PI * (1.1 + i * 0.28);
      cairo_arc(cr, cx + 6.5 * u * std::cos(a), cy + 5 * u * std::sin(a) + 1 * u, 2.2 * u, 0, 2 * M_PI);
      Set(cr, dots[i]);
      cairo_fill(cr);
    }
    cairo_arc(cr, cx + 5 * u, cy + 4 * u, 2.2 * u, 0, 2 * M_PI);
    Set(cr, pal::kInk, 0.8);
    cairo_fill(cr);
  } else if (g == Glyph::kSave) {
    RoundRect(cr, cx - 5 * u, cy - 10 * u, 9 * u, 6 * u, 1 * u);
    Set(cr, pal::kInk, 0.75);
    cairo_fill(cr);
    RoundRect(cr, cx - 6 * u, cy + 1 * u, 12 * u, 7 * u, 1 * u);
    Set(cr, pal::kInk, 0.25);
    cairo_fill(cr);
  } else if (g == Glyph::kCoin) {
    cairo_new_path(cr);
    Star(cr, cx, cy, 6 * u, 2.6 * u);
    // The star is a darker shade of the fill passed in, so it follows the caller's colour.
    Set(cr, Darker(fill, 0.35));
    cairo_fill(cr);
  } else if (g == Glyph::kTrophy) {
    cairo_new_path(cr);
    Star(cr, cx, cy - 4 * u, 3.6 * u, 1.6 * u);
    Set(cr, Darker(fill, 0.3));
    cairo_fill(cr);
  }
}

// Outline and shadow grow with the text but have floors for small labels: size 40 gives 2.4 and
// 2.8, while size 10 gives 1.2 and 1.5.
TextStyle LabelStyle(double size, Rgb base) {
  return {.size = size,
          .fill = pal::kWhite,
          .outline = Darker(base, 0.6),
          .outline_w = std::max(1.2, size * 0.06),
          .shadow = std::max(1.5, size * 0.07),
          .fill2 = Hex(0xe6edf5)};
}

// Glyph and label are laid out as one group centred on the button, with the glyph on either side.
Canvas TextButton(const ButtonSpec& b) {
  Canvas c(b.w, b.h);
  cairo_t* cr = c.cr();
  double bh = b.h - 4;  // room for the drop shadow
  ButtonBody(cr, 1, 1, b.w - 2, bh - 1, b.tab ? bh * 0.45 : bh / 2, b.base, b.tab);
  double gs = bh * 0.5, gap = b.label.empty() ? 0 : bh * 0.14;
  double size = b.text_size > 0 ? b.text_size : bh * 0.5;
  // The label gets what is left after side margins and glyph. A 200 by 64 button has bh = 60, so
  // 42 goes to margins and 38.4 to glyph and gap, leaving 119.6.
  size = FitSize(cr, b.label, size, b.w - bh * 0.7 - (b.has_glyph ? gs + gap : 0));
  // Measured only after fitting, because the centring below needs the final width.
  Ink ink = Measure(cr, b.label, size);
  double total = ink.w + (b.has_glyph ? gs + gap : 0);
  double x0 = b.w / 2.0 - total / 2;
  double cy = 1 + bh / 2.0;
  if (b.has_glyph) {
    // Both branches give the glyph's centre. On that same button with ink.w = 100, x0 is 30.8, so
    // the glyph sits at 45.8 before the label or 154.2 after it.
    double gx = b.glyph_after ? x0 + ink.w + gap + gs / 2 : x0 + gs / 2;
    DrawGlyph(cr, b.glyph, gx, cy, gs);
  }
  if (!b.label.empty()) {
    double tx = b.has_glyph && !b.glyph_after ? x0 + gs + gap + ink.w / 2 : x0 + ink.w / 2;
    Text(cr, b.label, tx, cy, LabelStyle(size, b.base));
  }
  return c;
}

Canvas RoundButton(int w, int h, double cx, double cy, double r, Rgb base, Glyph g, const std::string& word) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  // a soft ring so the button reads over any backdrop
  cairo_arc(cr, cx, cy, r + 1, 0, 2 * M_PI);
  Set(cr, pal::kWhite, 0.25);
  // Centred on r + 1, the ring reaches r + 2.5, so the canvas needs that much room around the
  // centre.
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundBody(cr, cx, cy, r - 1.5, base);
  // Without a word the glyph is large and centred; with one it shrinks and moves up. For r = 50
  // that is 47.5, against 35 placed 10 above centre with the word 22.5 below.
  if (word.empty()) {
    DrawGlyph(cr, g, cx, cy, r * 0.95);
  } else {
    DrawGlyph(cr, g, cx, cy - r * 0.2, r * 0.7);
    Text(cr, word, cx, cy + r * 0.45, LabelStyle(r * 0.34, base));
  }
  return c;
}

// Paints a shadow, a bordered body and an inner cyan line, in that order. The body stops 3 short
// of the given height so the shadow shows beneath it.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb tint) {
  cairo_save(cr);
  RoundRect(cr, x + 2, y + 5, w - 4, h - 5, r);
  Set(cr, pal::kInk, 0.4);
  cairo_fill(cr);
  RoundRect(cr, x, y, w, h - 3, r);
  VerticalGradient(cr, y, y + h, {{0, Lighter(tint, 0.12), 0.94}, {1, Darker(tint, 0.35), 0.96}});
  cairo_fill_preserve(cr);
  Set(cr, pal::kInk);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundRect(cr, x + 4, y + 4, w - 8, h - 11, r - 3);
  VerticalGradient(cr, y, y + h, {{0, pal::kCyan, 0.9}, {0.5, pal::kCyan, 0.25}, {1, pal::kCyan, 0.5}});
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb base, const std::string& word,
            double size) {
  cairo_save(cr);
  // folded tails
  for (int s : {-1, 1}) {
    // Each tail starts 4 inside the ribbon's end, so the body drawn afterwards hides the join.
    double x = cx + s * (w / 2 - 4);
    cairo_move_to(cr, x, cy - h * 0.3);
    cairo_line_to(cr, x + s * h * 0.8, cy - h * 0.3);
    // This point is the notch. For h = 50 the tips reach 40 out and the notch 25, and the tail
    // hangs 10 below the body.
    cairo_line_to(cr, x + s * h * 0.5, cy + h * 0.2);
    cairo_line_to(cr, x + s * h * 0.8, cy + h * 0.7);
    cairo_line_to(cr, x, cy + h * 0.7);
    cairo_close_path(cr);
    Set(cr, Darker(base, 0.35));
    cairo_fill_preserve(cr);
    Outline(cr, 2);
    // Empties the path so that this tail cannot be filled again with the next one or with the
    // body.
    cairo_new_path(cr);
  }
  ButtonBody(cr, cx - w / 2, cy - h / 2, w, h, 8, base);
  Text(cr, word, cx, cy, LabelStyle(FitSize(cr, word, size, w - 16), base));
  cairo_restore(cr);
}

}  // namespace artgen
