#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "engine/assets/sdl_ptr.h"

namespace eng {

// Pictures and fonts by name, loaded once. Works without a window: the headless host measures and draws
// from the same pixels.
class Assets {
 public:
  static Assets& instance();

  void setDir(std::filesystem::path dir);
  const std::filesystem::path& dir() const { return dir_; }

  // Pixels of a picture, in ARGB8888; nullptr when it cannot be loaded (said once on the console).
  SDL_Surface* surface(const std::string& file);
  // Every pixel of the picture is fully transparent: drawing it shows nothing (a loaded picture only).
  bool blank(const std::string& file);
  // Whether a picture of that name is there to load, asked without loading it or saying anything.
  bool has(const std::string& file) const;
  // Size of a picture; a missing one gets a visible stand-in size.
  std::pair<int, int> imageSize(const std::string& file);

  // A font by family name at a pixel size. "Antonio" is the game's font; anything missing falls back to a
  // system sans found through fontconfig.
  TTF_Font* font(const std::string& family, int size);
  std::pair<int, int> textSize(const std::string& family, int size, const std::string& text);

  // Forgets cached pixels of one file (the designer rewrites its picture while the game runs).
  void forget(const std::string& file);
  // Takes pixels (ARGB8888) checked elsewhere as the picture of that name, in place of any cached one.
  void adopt(const std::string& file, SurfacePtr pixels);
  // Counts the times a file was forgotten or adopted, so a renderer knows its texture of it is stale.
  // Pictures and fonts held in the cache.
  size_t cachedCount() const { return surfaces_.size() + fonts_.size(); }
  uint64_t revision(const std::string& file) const {
    auto it = revisions_.find(file);
    return it == revisions_.end() ? 0 : it->second;
  }

 private:
  std::string fontPath(const std::string& family);
  std::filesystem::path dir_ = "assets";
  std::map<std::string, SurfacePtr> surfaces_;
  std::map<std::string, bool> missing_;
  std::map<std::string, bool> blank_;
  std::map<std::string, uint64_t> revisions_;
  std::map<std::pair<std::string, int>, FontPtr> fonts_;
  std::map<std::string, std::string> fontPaths_;
};

}  // namespace eng
