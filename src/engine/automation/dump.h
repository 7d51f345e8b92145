#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Engine;

// State of everything on screen and of the platform, for scripts and tests.
nlohmann::json dumpState(Engine& e, const nlohmann::json& settings);

// What a recording checks as it goes: the showing scene, and hashes of the tree as the dump gives it (with
// the open alert and the running frame handlers) and of the settings record.
struct StateCheck {
  std::string scene;
  uint64_t tree = 0, settings = 0;
};
StateCheck stateCheck(Engine& e, const nlohmann::json& settings);
// The check as a recording's line: "#= frame N scene NAME tree HEX settings HEX".
std::string checkLine(uint64_t frame, const StateCheck& c);

}  // namespace eng
