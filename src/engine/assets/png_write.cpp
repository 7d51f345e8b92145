#include "engine/assets/png_write.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

std::string errnoText(int err) { return std::strerror(err); }

std::optional<std::string> replaceWith(const Bytes& data, const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.filename().string() + ": " + errnoText(errno);
  std::optional<std::string> failure;
  const unsigned char* p = data.data();
  size_t left = data.size();
  while (left > 0 && !failure) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = "cannot write " + temp.filename().string() + ": " + errnoText(n < 0 ? errno : ENOSPC);
      break;
    }
    p += n;
    left -= size_t(n);
  }
  if (::close(fd) != 0 && !failure)
    failure = "cannot close " + temp.filename().string() + ": " + errnoText(errno);
  if (!failure && ::rename(temp.c_str(), file.c_str()) != 0)
    failure = "cannot rename over " + file.filename().string() + ": " + errnoText(errno);
  if (failure) ::unlink(temp.c_str());
  return failure;
}

}  // namespace

std::optional<std::string> writePngReplacing(SDL_Surface* pixels, const std::filesystem::path& file) {
  if (!pixels) return "no pixels to write";
  Bytes png;
  SDL_RWops* rw = memoryWriter(png);
  if (!rw) return std::string("cannot encode: ") + SDL_GetError();
  if (IMG_SavePNG_RW(pixels, rw, 1) != 0 || png.empty())
    return std::string("cannot encode: ") + IMG_GetError();
  return replaceWith(png, file);
}

}  // namespace eng
