#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace eng {

// Encodes the pixels as a PNG and puts it in place of file through the engine's writer (file_writer.h), so
// the file is always the old picture or the whole new one; the picture is then synced in the background.
// Returns what failed, or nullopt; on failure file is untouched and no temporary file is left.
std::optional<std::string> writePngReplacing(SDL_Surface* pixels, const std::filesystem::path& file);

}  // namespace eng
