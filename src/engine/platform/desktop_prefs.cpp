/*
 * Turns the remembered window into JSON and back, and works out an opening size. Loading is strict
 * about size and lenient about the rest: without a usable width and height the whole file is
 * ignored, while a bad position or fullscreen flag falls back to its default.
 */
#include "engine/platform/desktop_prefs.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/file_writer.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Sizes beyond any screen are a broken file, not a wish.
constexpr int kMaxSide = 16384;

// Fractions are rounded, so 799.6 gives 800; a value that is not a number or lies outside lo to hi
// counts as absent.
std::optional<int> whole(const nlohmann::json& j, const char* key, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return int(std::lround(v));
}
}  // namespace

std::optional<WindowPlace> loadWindowPlace(const std::filesystem::path& docs) {
  std::string why;
  std::optional<std::string> text = readSmallFile(docs / kWindowFile, 64 * 1024, why);
  if (!text) {
    if (why != "missing") logWarning(std::string("Ignored ") + kWindowFile + ": it " + why);
    return std::nullopt;
  }
  // The false turns exceptions off: malformed text gives a discarded value, which is_object() then
  // rejects.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    logWarning(std::string("Ignored ") + kWindowFile + ": not a JSON object");
    return std::nullopt;
  }
  WindowPlace p;
  auto w = whole(j, "width", 1, kMaxSide), h = whole(j, "height", 1, kMaxSide);
  if (!w || !h) {
    logWarning(std::string("Ignored ") + kWindowFile + ": no usable width and height");
    return std::nullopt;
  }
  p.width = *w, p.height = *h;
  p.x = whole(j, "x", -kMaxSide, kMaxSide);
  p.y = whole(j, "y", -kMaxSide, kMaxSide);
  // One coordinate alone is no position, so both go.
  if (!p.x || !p.y) p.x.reset(), p.y.reset();
  if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean()) p.fullscreen = it->get<bool>();
  return p;
}

bool saveWindowPlace(const std::filesystem::path& docs, const WindowPlace& p) {
  nlohmann::json j = {{"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  if (p.x && p.y) j["x"] = *p.x, j["y"] = *p.y;
  const std::string text = j.dump(1) + "\n";
  if (!saveFile(docs / kWindowFile, text)) return false;
  Durability::shared().sync(docs / kWindowFile);
  return true;
}

void openingSize(int desktopW, int desktopH, int contentW, int contentH, int& w, int& h) {
  // A 2560 x 1440 desktop with 800 x 480 content gives min(2.72, 2.55), floored to 2: a 1600 x 960
  // window.
  int k = int(std::floor(std::min(0.85 * desktopW / contentW, 0.85 * desktopH / contentH)));
  k = std::max(1, k);
  w = contentW * k, h = contentH * k;
}

}  // namespace eng
