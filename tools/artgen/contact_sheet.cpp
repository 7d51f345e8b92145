// One PNG that shows every asset with its name and size, for reviewing the whole set at a glance.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generators.h"

namespace artgen {
namespace {

// Lays out the registered images and sounds as labelled cells on one canvas and writes it as a
// PNG. A first pass sizes the cells and wraps them into rows, which gives the sheet height; a
// second pass draws into the stored positions. Both passes must visit images first and then
// sounds, in registry order, because positions are matched by index alone.
constexpr int kSheetW = 1800, kPad = 14, kLabelH = 34;

bool IsBackdrop(const std::string& n) {
  bool level = n.rfind("level_", 0) == 0 && n.size() > 6 && n[6] >= '0' && n[6] <= '9';
  return level || n.rfind("star_bg", 0) == 0 || n == "bg_galaxy.png";
}

// Expects a name that IsBackdrop accepted, so the character after "level_" is a digit: "level_3"
// gives WorldSky(3). Backdrops without a case of their own, such as bg_galaxy.png, get world 7.
Rgb PreviewSky(const std::string& n) {
  if (n.rfind("level_", 0) == 0) return WorldSky(n[6] - '0');
  if (n == "star_bg.png") return WorldSky(5);
  if (n == "star_bg_black.png") return WorldSky(6);
  return WorldSky(7);
}

void Checker(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int j = 0; j * 10 < h; ++j)
    for (int i = 0; i * 10 < w; ++i) {
      double g = ((i + j) % 2) ? 0.36 : 0.3;
      cairo_set_source_rgb(cr, g, g, g + 0.03);
      cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

struct Cell {
  int w, h;  // picture area
  double scale;
};

Cell Fit(int w, int h, int frames) {
  double maxw = frames > 1 ? 1200 : 420, maxh = 250;
  // The 1.0 stops small pictures from being enlarged. A single 840 x 400 frame gets min(1, 0.5,
  // 0.625) = 0.5 and a 420 x 200 cell; a 68 x 68 one stays at scale 1 in a cell 150 wide.
  double s = std::min({1.0, maxw / w, maxh / h});
  return {std::max(150, static_cast<int>(std::ceil(w * s))), static_cast<int>(std::ceil(h * s)), s};
}

}  // namespace

void WriteContactSheet(const Registry& reg, const std::filesystem::path& path) {
  struct Item {
    int x, y, w, h;
  };
  // Lay the cells out in rows first, then draw.
  std::vector<Item> place;
  int x = kPad, y = 70, row_h = 0;
  auto put = [&](int w, int h) {
    // In a fresh row the 400 wide sound cells start at 14, 428, 842 and 1256; a fifth would end at
    // 2070, past the limit of 1786, so it wraps.
    if (x + w > kSheetW - kPad) x = kPad, y += row_h + kPad, row_h = 0;
    place.push_back({x, y, w, h});
    x += w + kPad;
    row_h = std::max(row_h, h + kLabelH);
  };
  for (const ImageEntry& e : reg.images()) {
    Cell c = Fit(e.canvas.w(), e.canvas.h(), e.frames);
    put(c.w, c.h);
  }
  for (size_t i = 0; i < reg.sounds().size(); ++i) put(400, 90);
  int height = y + row_h + kPad;

  Canvas sheet(kSheetW, height);
  cairo_t* cr = sheet.cr();
  Set(cr, Hex(0x1b2230));
  cairo_paint(cr);
  Text(cr, "SKARVEL  ·  GENERATED ART AND SOUND", kSheetW / 2.0, 34, {.size = 30, .fill = pal::kWhite});

  size_t k = 0;
  for (const ImageEntry& e : reg.images()) {
    const Item& p = place[k++];
    Cell c = Fit(e.canvas.w(), e.canvas.h(), e.frames);
    double iw = e.canvas.w() * c.scale, ih = e.canvas.h() * c.scale;
    double ox = p.x + (p.w - iw) / 2, oy = p.y;
    if (IsBackdrop(e.name)) {
      Set(cr, PreviewSky(e.name));
      cairo_rectangle(cr, ox, oy, iw, ih);
      cairo_fill(cr);
    } else {
      Checker(cr, ox, oy, iw, ih);
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, c.scale, c.scale);
    cairo_set_source_surface(cr, e.canvas.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // frame boundaries of sprite sheets
    for (int f = 1; f < e.frames; ++f) {
      double fx = ox + iw * f / e.frames;
      cairo_move_to(cr, fx + 0.5, oy);
      cairo_line_to(cr, fx + 0.5, oy + ih);
      Set(cr, pal::kYellow, 0.5);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
    char size[64];
    if (e.frames > 1)
      std::snprintf(size, sizeof size, "%d x %d, %d frames of %d", e.canvas.w(), e.canvas.h(), e.frames,
                    e.canvas.w() / e.frames);
    else
      std::snprintf(size, sizeof size, "%d x %d", e.canvas.w(), e.canvas.h());
    Text(cr, e.name, p.x + p.w / 2.0, p.y + ih + 12, {.size = 15, .fill = pal::kWhite});
    Text(cr, size, p.x + p.w / 2.0, p.y + ih + 27, {.size = 11, .fill = pal::kSteel});
  }
  for (const SoundEntry& s : reg.sounds()) {
    const Item& p = place[k++];
    Set(cr, Hex(0x263044));
    RoundRect(cr, p.x, p.y, p.w, p.h, 8);
    cairo_fill(cr);
    // peak envelope, one bar per column
    const int cols = p.w - 16;
    const double mid = p.y + p.h / 2.0;
    for (int i = 0; i < cols; ++i) {
      // Column i covers samples a up to b. Forcing b to at least a + 1 gives a column one sample
      // even when the wave is shorter than the 384 columns; the second bound on j handles an empty
      // wave, whose peak stays 0.
      size_t a = s.wave.size() * i / cols, b = std::max(a + 1, s.wave.size() * (i + 1) / cols);
      float peak = 0;
      for (size_t j = a; j < b && j < s.wave.size(); ++j) peak = std::max(peak, std::fabs(s.wave[j]));
      // A peak of 1 reaches 37 units either side of the middle, and the extra 1 keeps a thin line
      // visible for silence. The bars gather in one path, filled once after the loop.
      cairo_rectangle(cr, p.x + 8 + i, mid - peak * (p.h / 2.0 - 8), 1, 2 * peak * (p.h / 2.0 - 8) + 1);
    }
    Set(cr, pal::kCyan);
    cairo_fill(cr);
    char size[64];
    std::snprintf(size, sizeof size, "%.2f s", s.seconds);
    Text(cr, s.name, p.x + p.w / 2.0, p.y + p.h + 12, {.size = 15, .fill = pal::kWhite});
    Text(cr, size, p.x + p.w / 2.0, p.y + p.h + 27, {.size = 11, .fill = pal::kSteel});
  }
  cairo_surface_flush(sheet.surface());
  std::filesystem::create_directories(path.parent_path());
  cairo_surface_write_to_png(sheet.surface(), path.c_str());
}

}  // namespace artgen
