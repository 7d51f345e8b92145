#pragma once
#include <nlohmann/json.hpp>

namespace eng {

class Engine;

// State of everything on screen and of the platform, for scripts and tests.
nlohmann::json dumpState(Engine& e, const nlohmann::json& settings);

}  // namespace eng
