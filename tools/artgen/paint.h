// Drawing helpers shared by every asset: palette, shapes, shading, text and seeded noise.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(uint32_t v) {
  return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t) { return Mix(c, {1, 1, 1}, t); }
inline Rgb Darker(Rgb c, double t) { return Mix(c, {0, 0, 0}, t); }
Rgb Grey(Rgb c, double t);  // pull towards its own luminance

// One palette for the whole game. Light always comes from the upper left.
namespace pal {
constexpr Rgb kInk = Hex(0x17202e);  // outlines
constexpr Rgb kWhite = Hex(0xf4f7fb);
constexpr Rgb kSteel = Hex(0xc9d4e2);
constexpr Rgb kSteelDark = Hex(0x6d7d94);
constexpr Rgb kNavy = Hex(0x1f3552);
constexpr Rgb kBlue = Hex(0x2f7fd0);
constexpr Rgb kSky = Hex(0x428bb5);  // the default backdrop colour (66, 139, 181)
constexpr Rgb kCyan = Hex(0x3fd0e8);
constexpr Rgb kTeal = Hex(0x1aa59a);
constexpr Rgb kGreen = Hex(0x4cbf5a);
constexpr Rgb kLeaf = Hex(0x2f8f46);
constexpr Rgb kYellow = Hex(0xffd23f);
constexpr Rgb kGold = Hex(0xf4b223);
constexpr Rgb kOrange = Hex(0xff8a2b);
constexpr Rgb kRed = Hex(0xe5434f);
constexpr Rgb kCrimson = Hex(0xa8243a);
constexpr Rgb kPurple = Hex(0x7c5bd9);
constexpr Rgb kMagenta = Hex(0xd24dbb);
constexpr Rgb kSand = Hex(0xeec07a);
constexpr Rgb kBrick = Hex(0xc4573a);
constexpr Rgb kOlive = Hex(0x6f7d4a);
}  // namespace pal

void Set(cairo_t* cr, Rgb c, double a = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// An ellipse as a new sub-path.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A rectangle with only the right-hand corners rounded (tabs that sit on the screen's left edge).
void TabRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct Stop {
  double at;
  Rgb c;
  double a = 1.0;
};
void VerticalGradient(cairo_t* cr, double y0, double y1, const std::vector<Stop>& stops);
void LinearGradient(cairo_t* cr, double x0, double y0, double x1, double y1, const std::vector<Stop>& stops);
void RadialGradient(cairo_t* cr, double cx, double cy, double r0, double r1, const std::vector<Stop>& stops,
                    double fx = -1e9, double fy = -1e9);

// Fills the current path with a lit-from-the-upper-left gradient of `base`, keeps the path.
void ShadeFill(cairo_t* cr, Rgb base, double y0, double y1, double lift = 0.35, double drop = 0.3);
void Outline(cairo_t* cr, double width, Rgb c = pal::kInk, double a = 1.0);
// A soft dark blob under a shape, drawn by stacking translucent copies of the current path.
void SoftShadow(cairo_t* cr, double dx, double dy, double spread, double alpha);
// The hard ink shadow under a body: `path` traced 3 units lower and filled.
void DropShadow(cairo_t* cr, const std::function<void()>& path);

// Glossy rounded button body: drop shadow, outline, gradient, top sheen. Leaves the path cleared.
void ButtonBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, bool tab = false);
void RoundBody(cairo_t* cr, double cx, double cy, double r, Rgb base);

// Text in the game font (Antonio Bold, or the fallback sans).
bool LoadFont(const std::string& path);  // false: fell back to the system sans
void UseFont(cairo_t* cr, double size);
// Frees the font and the libraries' caches (so leak checkers see a clean exit). Draw nothing after it.
void ReleaseFont();
struct Ink {
  double x, y, w, h;  // ink box relative to the pen origin
  double advance;
};
Ink Measure(cairo_t* cr, const std::string& s, double size);
struct TextStyle {
  double size = 24;
  Rgb fill = pal::kWhite;
  Rgb outline = pal::kInk;
  double outline_w = 0;  // 0: none
  double shadow = 0;     // drop offset in px, 0: none
  double fill_alpha = 1.0;
  Rgb fill2 = {-1, 0, 0};  // second colour for a top-to-bottom gradient; r < 0: flat
};
// The largest size up to `size` at which `s` is at most `max_w` wide (the fallback font runs wider).
double FitSize(cairo_t* cr, const std::string& s, double size, double max_w);
// Centres the text's ink box on (cx, cy).
void Text(cairo_t* cr, const std::string& s, double cx, double cy, const TextStyle& st);

// Small deterministic random source; every asset seeds its own.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next();
  double Uniform(double a = 0.0, double b = 1.0);
  int Int(int a, int b);  // both included

 private:
  uint64_t s_;
};

// Smooth 1-D noise that repeats every `period` units of x (used for seamless horizons).
double PeriodicNoise(double x, double period, int cells, uint32_t seed);
// Smooth 2-D value noise in [0, 1].
double Noise2(double x, double y, uint32_t seed);

}  // namespace artgen
