#include "generators.h"
namespace artgen {
Rgb WorldSky(int) { return pal::kSky; }
void DrawLevel(cairo_t*, int) {}
void DrawFarLayer(cairo_t*, int) {}
void MakeBackdrops(Registry&) {}
}
