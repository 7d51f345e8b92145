#pragma once
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

namespace eng {

class Engine;

// Runs frames at a fixed 60 per second whatever the display does, drawing after each batch. beforeFrame,
// when given, runs before each frame (a replay delivering its input) until it returns false once.
// While the window is minimised the simulation waits, and goes on where it was.
int runWindowed(Engine& e, std::function<bool()> beforeFrame = {});

// State of everything on screen and of the platform, for scripts and tests.
nlohmann::json dumpState(Engine& e, const nlohmann::json& settings);

// Runs a headless script (see docs/automation.md). Returns the process exit code.
int runScript(Engine& e, const std::filesystem::path& script,
              const std::function<nlohmann::json()>& settings);

}  // namespace eng
