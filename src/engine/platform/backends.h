#pragma once
#include <memory>

#include "engine/runtime/engine.h"

namespace eng {

// No window and no sound: scripts and tests.
std::unique_ptr<Backend> makeHeadlessBackend();
// Null when no window can be opened.
std::unique_ptr<Backend> makeWindowBackend(const EngineOptions& opts);

}  // namespace eng
