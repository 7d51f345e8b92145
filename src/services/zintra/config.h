#pragma once
#include <string_view>

// The outside services' identifiers, in one place so a release build can swap them.
namespace skarvel::services::config {

inline constexpr std::string_view kAdMobAdUnitId = "ca-app-pub-yourid";
inline constexpr std::string_view kAndroidLeaderboardId = "yourid";
inline constexpr std::string_view kIosLeaderboardId = "yourid";

}  // namespace skarvel::services::config
