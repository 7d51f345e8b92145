#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace eng {

// Encodes the pixels as a PNG and puts it in place of file: the bytes go to "<file>.tmp", which is then
// renamed over file, so the file is always the old picture or the whole new one. Returns what failed, or
// nullopt; on failure file is untouched and the temporary file is gone.
std::optional<std::string> writePngReplacing(SDL_Surface* pixels, const std::filesystem::path& file);

}  // namespace eng
