#pragma once
#include <array>
#include <string>

#include "flight/world_entry.h"

namespace skarvel::worlds {

// The eight worlds, world_1 to world_8 in order: every value in which they differ.
const std::array<flight::WorldEntry, 8>& worldCatalogue();
// The entry of that scene name, or null.
const flight::WorldEntry* findEntry(const std::string& sceneName);
// The entry a world scene is built with; world_1's, with a diagnostic, for a name that is no world.
const flight::WorldEntry& entryForScene(const std::string& sceneName);

}  // namespace skarvel::worlds
