/*
 * Loads pictures and fonts on first request and answers later requests from maps keyed by name.
 * Pixel requests, including those from blank() and imageSize(), go through surface(), which
 * remembers failures as well as successes until forget() or adopt() clears the name. Text takes
 * its own path: textSize() asks font(), which asks fontPath() for a file. The maps own what is
 * handed out, so a surface pointer is good only until its name is forgotten or adopted again.
 */
#include "engine/assets/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/log.h"

namespace eng {

Assets& Assets::instance() {
  static Assets a;
  return a;
}

// The caches are not cleared, so names already looked up keep the result they got from the
// previous folder.
void Assets::setDir(std::filesystem::path dir) { dir_ = std::move(dir); }

SDL_Surface* Assets::surface(const std::string& file) {
  if (auto it = surfaces_.find(file); it != surfaces_.end()) return it->second.get();
  if (missing_.count(file)) return nullptr;
  // Names may point into the documents directory (absolute paths) or the assets folder.
  std::filesystem::path p = file;
  if (p.is_relative()) p = dir_ / p;
  SurfacePtr raw(IMG_Load(p.string().c_str()));
  if (!raw) {
    logWarning(file.empty() ? std::string("Image not found: a picture with no name was asked for")
                            : "Image not found: " + file);
    missing_[file] = true;
    return nullptr;
  }
  // One fixed pixel layout for every file picture lets blank() read alpha straight from the top
  // byte.
  SurfacePtr s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!s) {
    missing_[file] = true;
    return nullptr;
  }
  return (surfaces_[file] = std::move(s)).get();
}

// A picture that cannot be loaded counts as not blank, and that answer is cached too until
// forget().
bool Assets::blank(const std::string& file) {
  if (auto it = blank_.find(file); it != blank_.end()) return it->second;
  SDL_Surface* s = surface(file);
  bool none = s && s->format->format == SDL_PIXELFORMAT_ARGB8888 && s->w > 0 && s->h > 0 && !SDL_MUSTLOCK(s);
  for (int y = 0; none && y < s->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond w * 4.
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; none && x < s->w; ++x) none = (row[x] >> 24) == 0;
  }
  return blank_[file] = none;
}

// Records nothing, so a file that exists but cannot be decoded gives true until surface() has
// failed on it.
bool Assets::has(const std::string& file) const {
  if (surfaces_.count(file)) return true;
  if (file.empty() || missing_.count(file)) return false;
  std::filesystem::path p = file;
  if (p.is_relative()) p = dir_ / p;
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::pair<int, int> Assets::imageSize(const std::string& file) {
  if (SDL_Surface* s = surface(file)) return {s->w, s->h};
  return {64, 64};
}

void Assets::forget(const std::string& file) {
  surfaces_.erase(file);
  blank_.erase(file);
  missing_.erase(file);
  ++revisions_[file];
}

void Assets::adopt(const std::string& file, SurfacePtr pixels) {
  // Also drops the old blank and missing answers and raises the revision; with null pixels this is
  // all that happens, and the next surface() call tries the disk.
  forget(file);
  if (pixels) surfaces_[file] = std::move(pixels);
}

std::string Assets::fontPath(const std::string& family) {
  if (auto it = fontPaths_.find(family); it != fontPaths_.end()) return it->second;
  std::string path;
  auto own = dir_ / "fonts" / (family + "-Bold.woff2");
  if (std::filesystem::exists(own)) {
    path = own.string();
  } else {
#ifndef __EMSCRIPTEN__
    // Fall back to whatever sans the system has (a browser has none to offer).
    if (FcInit()) {
      FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans:bold"));
      FcConfigSubstitute(nullptr, pat, FcMatchPattern);
      FcDefaultSubstitute(pat);
      FcResult res;
      if (FcPattern* match = FcFontMatch(nullptr, pat, &res)) {
        FcChar8* f = nullptr;
        // f points into match's own storage, so it must be copied into path before match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
          path = reinterpret_cast<char*>(f);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pat);
      // Asked once per family at most; letting go keeps fontconfig's caches from outliving the game.
      FcFini();
    }
#endif
    logWarning("Font " + family + " not found; using " + (path.empty() ? std::string("no font") : path));
  }
  fontPaths_[family] = path;
  return path;
}

TTF_Font* Assets::font(const std::string& family, int size) {
  if (size < 1) size = 1;
  auto key = std::make_pair(family, size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  if (!TTF_WasInit()) TTF_Init();
  std::string path = fontPath(family);
  FontPtr f(path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size));
  // A font that failed to open is stored as null, so later calls return nullptr without trying
  // again.
  return (fonts_[key] = std::move(f)).get();
}

std::pair<int, int> Assets::textSize(const std::string& family, int size, const std::string& text) {
  TTF_Font* f = font(family, size);
  // Without a font, guesses half the size per byte: 10 bytes at size 20 give 100 x 20.
  if (!f) return {int(text.size() * size / 2), size};
  int w = 0, h = 0;
  // Empty text is measured as a space to get a real line height; its width is then set to 0.
  TTF_SizeUTF8(f, text.empty() ? " " : text.c_str(), &w, &h);
  if (text.empty()) w = 0;
  return {w, h};
}

}  // namespace eng
