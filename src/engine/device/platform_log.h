#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

// What the game asked of the platform, in order, so scripts and tests can read it back.
struct PlatformLog {
  std::vector<std::string> urls;
  std::vector<std::string> effects;
  nlohmann::json music = nlohmann::json::array();
  int vibrations = 0;
  nlohmann::json banners = nlohmann::json::array();
  nlohmann::json leaderboard = nlohmann::json::array();
  nlohmann::json popups = nlohmann::json::array();
  nlohmann::json captures = nlohmann::json::array();

  nlohmann::json toJson() const {
    return {
        {"urls", urls},       {"effects", effects},         {"music", music},   {"vibrations", vibrations},
        {"banners", banners}, {"leaderboard", leaderboard}, {"popups", popups}, {"captures", captures}};
  }
};

}  // namespace eng
