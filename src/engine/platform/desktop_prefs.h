#pragma once
#include <filesystem>
#include <optional>

namespace eng {

// Where the player left the window: its size, its place and whether it was fullscreen. A small file of its
// own in the documents directory, apart from the game's records.
struct WindowPlace {
  int width = 0, height = 0;
  std::optional<int> x, y;  // unset: centred
  bool fullscreen = false;
};

constexpr const char* kWindowFile = "window.json";

// The stored place, or nothing when there is no file or it cannot be used (said on the console).
std::optional<WindowPlace> loadWindowPlace(const std::filesystem::path& docs);
// Written through a temporary file and a rename, so a killed game never leaves half a file.
bool saveWindowPlace(const std::filesystem::path& docs, const WindowPlace& p);

// The opening size: the largest whole multiple of the content size that fits 85% of the desktop, and at
// least one content size.
void openingSize(int desktopW, int desktopH, int contentW, int contentH, int& w, int& h);

}  // namespace eng
