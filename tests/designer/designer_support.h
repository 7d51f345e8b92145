/*
 * Helpers for tests of the designer scene: they open it on a prepared settings record, find its
 * parts, touch them and read picture files back as pixels. Parts are found by picture name, or by
 * kind, size and visibility, so a change to those in the scene has to be matched here. Each lookup
 * searches the scene's objects again, so its result reflects the moment of the call.
 */
#pragma once
#include <SDL.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/png_check.h"
#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {

inline constexpr double kKnobY = 365, kSwatchY = 270;
// The brush every visit starts with.
inline constexpr std::array<int, 3> kBrush = {150, 100, 50};

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
inline std::string bytesOf(const std::filesystem::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fresh record with some keys changed, as it would be on disk.
inline nlohmann::json recordWith(const nlohmann::json& changes = nlohmann::json::object()) {
  auto j = nlohmann::json::parse(settings::defaultRecord().json().dump());
  // Each key replaces the whole value under it; nested objects are not merged.
  for (auto& [k, v] : changes.items()) j[k] = v;
  return j;
}

inline std::unique_ptr<Harness> openDesigner(const nlohmann::json& changes = nlohmann::json::object()) {
  return std::make_unique<Harness>(
      HarnessOptions{.startScene = "custom_design", .settingsFile = recordWith(changes)});
}

inline bool shown(Harness& h, const std::string& file) {
  // Several objects may use the same picture, and one visible among them is enough.
  for (auto* o : h.images(file))
    if (o->shown()) return true;
  return false;
}

// The button's own picture, found by name; the bottom row sits below the canvas.
inline eng::Vec2 centreOf(Harness& h, const std::string& file) { return h.image(file)->screenCentre(); }
// The picture must exist in the scene, as its centre is read without a null check.
inline void press(Harness& h, const std::string& file) {
  eng::Vec2 c = centreOf(h, file);
  h.tap(c.x, c.y);
}

inline std::vector<eng::Line*> strokes(Harness& h) {
  std::vector<eng::Line*> out;
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::Line && o->shown()) out.push_back(static_cast<eng::Line*>(o));
  return out;
}

inline eng::Rect* canvas(Harness& h) {
  // Known by its exact size alone, hidden or not; the result is null when no rectangle matches.
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::Rect && o->width() == 799 && o->height() == 320)
      return static_cast<eng::Rect*>(o);
  return nullptr;
}

// Takes the first visible circle, so it relies on no other visible circle coming earlier in the
// list.
inline eng::Circle* knob(Harness& h) {
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::Circle && o->shown()) return static_cast<eng::Circle*>(o);
  return nullptr;
}

// The seven swatches, left to right.
inline std::vector<eng::Rect*> swatches(Harness& h) {
  std::vector<eng::Rect*> out;
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::RoundRect && o->width() == 100 && o->shown())
      out.push_back(static_cast<eng::Rect*>(o));
  // Sorted by x so that an index means a place on screen, whatever order the objects are listed
  // in.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  return out;
}

inline std::array<int, 3> rgbOf(const eng::Color& c) { return {c.r, c.g, c.b}; }

// A stroke of one straight piece per step.
inline void stroke(Harness& h, double x0, double y0, double x1, double y1, int steps = 4) {
  h.drag(x0, y0, x1, y1, steps);
}

// Width and height are 0 when there are no pixels, so check them before calling at, which needs a
// loaded picture and a point inside it.
struct Picture {
  eng::CheckedPng png;
  int width() const { return png.pixels ? png.pixels->w : 0; }
  int height() const { return png.pixels ? png.pixels->h : 0; }
  std::array<int, 3> at(int x, int y) const {
    const SDL_Surface* s = png.pixels.get();
    // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from one row to the
    // next. Red sits in bits 16 to 23: 0xFF966432 reads as 150, 100, 50.
    uint32_t p = static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
  }
};
inline Picture readPicture(const std::filesystem::path& file) { return {eng::loadCheckedPng(file)}; }

}  // namespace skarvel::test
