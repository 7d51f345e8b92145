#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/zintra/config.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

inline constexpr std::string_view kPlatformAndroid = "Android";
inline constexpr std::string_view kPlatformIos = "iPhone OS";
inline constexpr std::string_view kServiceGoogle = "google";
inline constexpr std::string_view kServiceGameCenter = "gamecenter";

// Said when the service has answered a score, whatever its answer.
inline constexpr std::string_view kScorePostedLine = "Score was posted";

inline constexpr double kTopBannerY = 0;
inline constexpr double kBottomBannerY = 435;

struct GameServiceEntry {
  std::string service;
  std::string leaderboardId;
  friend bool operator==(const GameServiceEntry&, const GameServiceEntry&) = default;
};
// Platform name to its service and leaderboard.
using GameServiceTable = std::map<std::string, GameServiceEntry, std::less<>>;

// The table start-up hands to init: Android on Google Play games, iOS on Game Center.
GameServiceTable shippedGameServiceTable();

// The game's gateway to banner ads and the leaderboard. Method names keep the casing the screens use.
class ZintraLib {
 public:
  // Any platform but Android and iOS is served as Android.
  ZintraLib(std::string_view platformName, AdNetwork& ads, GameServices& games,
            std::string adUnitId = std::string(config::kAdMobAdUnitId));
  ~ZintraLib();
  ZintraLib(const ZintraLib&) = delete;
  ZintraLib& operator=(const ZintraLib&) = delete;

  // Takes effect once; the chosen service never changes afterwards.
  void init(GameServiceTable table);
  void showLeaderboard();
  void addScoreToLeaderboard(double score);
  // Decimal text is sent as the number it spells; other text sends nothing.
  void addScoreToLeaderboard(std::string_view score);
  void Show_TOP_Ads();
  void Show_BOTTOM_Ads();
  void Hide_Ads();

  const std::string& platform() const { return platform_; }
  const GameServiceTable& gameServices() const { return table_; }
  // Absent until init has found the platform's entry.
  const std::optional<std::string>& chosenService() const { return chosen_; }

 private:
  void showBanner(double y);
  void submitScore(std::optional<double> score);

  std::string platform_;
  AdNetwork& ads_;
  GameServices& games_;
  std::string adUnitId_;
  bool initialised_ = false;
  GameServiceTable table_;
  std::optional<std::string> chosen_;
  std::string leaderboardId_;
  // Late answers check this before touching the gateway, which may be gone by then.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace skarvel::services
