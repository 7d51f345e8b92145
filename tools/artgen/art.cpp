/*
 * Owns cairo drawing surfaces and turns finished canvases and encoded sounds into files, while
 * keeping them in memory, in the order they were added, for a later contact sheet; a failed write
 * throws before the entry is recorded.
 */
#include "art.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace artgen {

Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  // The context goes before the surface it draws on. A moved-from canvas holds two null pointers
  // and skips both calls, so each surface is released once, by the canvas that ends up owning it.
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

Canvas::Canvas(Canvas&& o) noexcept : w_(o.w_), h_(o.h_), surface_(o.surface_), cr_(o.cr_) {
  o.surface_ = nullptr;
  o.cr_ = nullptr;
}

void Registry::Image(const std::string& name, Canvas&& c, int frames) {
  cairo_surface_flush(c.surface());
  std::filesystem::path p = out_ / name;
  std::filesystem::create_directories(p.parent_path());
  if (cairo_surface_write_to_png(c.surface(), p.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + p.string());
  images_.push_back({name, frames, std::move(c)});
}

void Registry::Sound(const std::string& name, const std::vector<uint8_t>& bytes, std::vector<float> wave,
                     double seconds) {
  WriteFile(out_ / name, bytes);
  sounds_.push_back({name, std::move(wave), seconds});
}

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace artgen
