#pragma once
#include <string>

#include "flight/world_entry.h"

namespace skarvel::worlds {

// World 1, the entry the other worlds fly until they have their own.
const flight::WorldEntry& worldOneEntry();
// The entry a world scene is built with.
const flight::WorldEntry& entryForScene(const std::string& sceneName);

}  // namespace skarvel::worlds
