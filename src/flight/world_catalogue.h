#pragma once
#include <string>

#include "flight/world_entry.h"

namespace skarvel::flight {

// The entry a world scene is built with.
const WorldEntry& entryForScene(const std::string& sceneName);

}  // namespace skarvel::flight
