#include "engine/assets/png_write.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string_view>
#include <vector>

#include "engine/core/file_writer.h"

namespace eng {

namespace {

using Bytes = std::vector<unsigned char>;

// A write-only stream into memory, so the encoder never writes the file itself: every error of the real
// write is then ours to see.
SDL_RWops* memoryWriter(Bytes& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 {
    return Sint64(static_cast<Bytes*>(c->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only asking where the end is; the encoder writes straight through.
    auto* b = static_cast<Bytes*>(c->hidden.unknown.data1);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return Sint64(b->size());
    return SDL_SetError("the PNG stream cannot seek");
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t num) -> size_t {
    auto* b = static_cast<Bytes*>(c->hidden.unknown.data1);
    const auto* s = static_cast<const unsigned char*>(p);
    b->insert(b->end(), s, s + size * num);
    return num;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<std::string> writePngReplacing(SDL_Surface* pixels, const std::filesystem::path& file) {
  if (!pixels) return "no pixels to write";
  Bytes png;
  SDL_RWops* rw = memoryWriter(png);
  if (!rw) return std::string("cannot encode: ") + SDL_GetError();
  if (IMG_SavePNG_RW(pixels, rw, 1) != 0 || png.empty())
    return std::string("cannot encode: ") + IMG_GetError();
  if (auto failure =
          replaceFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
    return failure;
  Durability::shared().sync(file);
  return std::nullopt;
}

}  // namespace eng
