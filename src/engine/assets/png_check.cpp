/*
 * Decides from the first 24 bytes whether a PNG may be decoded at all. Both loadCheckedPng()
 * overloads go through parseHead() first, and only a result that passed moves on to decode(),
 * which fills in the pixels and compares their size with the header's. Failures are built afresh
 * by fail(), so they carry a problem and a reason but zero size and no pixels.
 */
#include "engine/assets/png_check.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>

namespace eng {

namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the first chunk, which must be a 13-byte IHDR: length, type, width, height.
constexpr size_t kHeadBytes = 24;

// The casts come before the shifts because a plain byte would promote to signed int, and 0x80 <<
// 24 does not fit there. Bytes 00 00 01 00 give 256.
uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

CheckedPng fail(PngProblem p, const std::string& name, const std::string& why) {
  CheckedPng out;
  out.problem = p;
  out.reason = name + " " + why;
  return out;
}

// got is how many bytes are really there. The tests run in order of need, 8 bytes for the
// signature and then 24 for the rest, so nothing past got is read.
CheckedPng parseHead(const unsigned char* head, size_t got, const std::string& name, int maxSide) {
  if (got < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), head))
    return fail(PngProblem::Undecodable, name, "is not a PNG picture");
  if (got < kHeadBytes || bigEndian(&head[8]) != 13 || std::string(&head[12], &head[16]) != "IHDR")
    return fail(PngProblem::Undecodable, name, "has no PNG header");
  uint32_t w = bigEndian(&head[16]), h = bigEndian(&head[20]);
  if (w == 0 || h == 0) return fail(PngProblem::Undecodable, name, "claims an empty picture");
  // Compared unsigned, so a claim of 0xFFFFFFFF stays huge instead of turning into -1. With a
  // limit of 4096, 4096 passes and 4097 is refused.
  if (w > uint32_t(maxSide) || h > uint32_t(maxSide))
    return fail(PngProblem::TooLarge, name,
                "claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                    std::to_string(maxSide) + " a side");
  CheckedPng out;
  out.width = int(w), out.height = int(h);
  return out;
}

// Decodes a stream whose header passed; closes the stream.
CheckedPng decode(SDL_RWops* rw, CheckedPng out, const std::string& name) {
  if (!rw) return fail(PngProblem::Undecodable, name, "cannot be read");
  SDL_Surface* raw = IMG_LoadPNG_RW(rw);
  // The PNG loader leaves the stream open, so it is closed here, before the result is tested, to
  // cover both outcomes.
  SDL_RWclose(rw);
  if (!raw) return fail(PngProblem::Undecodable, name, std::string("cannot be decoded: ") + IMG_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb)
    return fail(PngProblem::Undecodable, name, std::string("cannot be converted: ") + SDL_GetError());
  // Ownership passes to out before the size test, so the early return below frees the surface too.
  out.pixels.reset(argb);
  // The decoder read the same header; a picture of another size is not the one we checked.
  if (argb->w != out.width || argb->h != out.height)
    return fail(PngProblem::Undecodable, name, "decodes to another size than its header says");
  return out;
}

}  // namespace

CheckedPng checkPngHeader(const std::filesystem::path& file, int maxSide) {
  std::string name = file.filename().string();
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  // An error while asking for the status is reported as Missing as well.
  if (ec || !std::filesystem::exists(status)) return fail(PngProblem::Missing, name, "does not exist");
  if (!std::filesystem::is_regular_file(status)) return fail(PngProblem::Undecodable, name, "is not a file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail(PngProblem::Undecodable, name, "cannot be read");
  std::array<unsigned char, kHeadBytes> head{};
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  // gcount() carries the true length of a short file: 10 bytes can pass the signature test but
  // then fail for lack of a header.
  return parseHead(head.data(), size_t(in.gcount()), name, maxSide);
}

CheckedPng loadCheckedPng(const std::filesystem::path& file, int maxSide) {
  CheckedPng out = checkPngHeader(file, maxSide);
  if (!out) return out;
  // The file is opened a second time here; the size test in decode() ties this read to the header
  // checked before.
  return decode(SDL_RWFromFile(file.string().c_str(), "rb"), std::move(out), file.filename().string());
}

CheckedPng loadCheckedPng(const unsigned char* bytes, size_t size, const std::string& name, int maxSide) {
  // A null pointer counts as zero bytes, so parseHead() refuses it before touching it.
  if (!bytes) size = 0;
  CheckedPng out = parseHead(bytes, std::min(size, kHeadBytes), name, maxSide);
  if (!out) return out;
  return decode(SDL_RWFromConstMem(bytes, int(std::min<size_t>(size, INT32_MAX))), std::move(out), name);
}

}  // namespace eng
