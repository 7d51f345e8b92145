/*
 * Passes the screens' requests for banners and the leaderboard on to the ad network and game
 * service objects handed to the constructor. init picks one service by platform and keeps its name
 * and leaderboard id, and the leaderboard calls look at that choice first: before init, or when
 * the table lacks the platform, they send nothing. Banner calls need no init.
 */
#include "services/zintra/zintra.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/decimal.h"

namespace skarvel::services {

GameServiceTable shippedGameServiceTable() {
  return {
      {std::string(kPlatformAndroid),
       {std::string(kServiceGoogle), std::string(config::kAndroidLeaderboardId)}},
      {std::string(kPlatformIos), {std::string(kServiceGameCenter), std::string(config::kIosLeaderboardId)}},
  };
}

// Both references are kept, not owned, so the ad network and game services must outlive the
// gateway.
ZintraLib::ZintraLib(std::string_view platformName, AdNetwork& ads, GameServices& games, std::string adUnitId)
    : platform_(platformName == kPlatformIos ? kPlatformIos : kPlatformAndroid),
      ads_(ads),
      games_(games),
      adUnitId_(std::move(adUnitId)) {}

ZintraLib::~ZintraLib() = default;

// The flag is set before the lookup, so a first call whose table lacks the platform uses up the
// one chance too.
void ZintraLib::init(GameServiceTable table) {
  if (initialised_) return;
  initialised_ = true;
  table_ = std::move(table);
  auto entry = table_.find(platform_);
  if (entry == table_.end()) return;
  chosen_ = entry->second.service;
  leaderboardId_ = entry->second.leaderboardId;

  if (*chosen_ == kServiceGoogle) {
    // The callback holds a weak pointer because a shared one would keep the count above zero and
    // expired() would never turn true. Login follows whatever the reply says.
    std::weak_ptr<int> alive = alive_;
    games_.init(kServiceGoogle, [this, alive](const ServiceReply&) {
      if (alive.expired()) return;
      games_.login(true,
                   [](const ServiceReply&) { eng::consoleLine("User logged in google game services"); });
    });
  } else if (*chosen_ == kServiceGameCenter) {
    games_.init(kServiceGameCenter, nullptr);
  }
}

void ZintraLib::showLeaderboard() {
  if (!chosen_) return;
  if (*chosen_ == kServiceGoogle) {
    games_.showLeaderboards(LeaderboardScope::Default, leaderboardId_);
  } else if (*chosen_ == kServiceGameCenter) {
    games_.showLeaderboards(LeaderboardScope::AllTime, leaderboardId_);
  }
}

void ZintraLib::addScoreToLeaderboard(double score) { submitScore(score); }

void ZintraLib::addScoreToLeaderboard(std::string_view score) { submitScore(eng::parseDecimal(score)); }

// The console line comes before the checks, so it appears for scores that are then not sent. Text
// that is no number arrives here as nullopt.
void ZintraLib::submitScore(std::optional<double> score) {
  eng::consoleLine("add score to leaderboard");
  if (!chosen_ || (*chosen_ != kServiceGoogle && *chosen_ != kServiceGameCenter)) return;
  // A score that is no finite number would only be refused by the service; send nothing.
  if (!score || !std::isfinite(*score)) return;
  // This callback captures nothing, so it may run after the gateway is gone.
  games_.setHighScore(leaderboardId_, *score,
                      [](const ServiceReply&) { eng::consoleLine(std::string(kScorePostedLine)); });
}

void ZintraLib::Show_TOP_Ads() {
  eng::consoleLine("TOP ADS IS SHOWING");
  showBanner(kTopBannerY);
}

void ZintraLib::Show_BOTTOM_Ads() {
  eng::consoleLine("BOTTOM ADS IS SHOWING");
  showBanner(kBottomBannerY);
}

void ZintraLib::showBanner(double y) {
  // Initialised again on every request, as each screen asks for its own banner.
  ads_.init(adUnitId_, [](const AdEvent&) {});
  ads_.setCurrentProvider(AdProvider::AdMob);
  ads_.showBanner(0, y);
}

void ZintraLib::Hide_Ads() {
  eng::consoleLine("HIDE ADS");
  // hide acts on the current provider, so each is made current in turn. AdMob comes last and stays
  // current.
  ads_.setCurrentProvider(AdProvider::IAd);
  ads_.hide();
  ads_.setCurrentProvider(AdProvider::AdMob);
  ads_.hide();
}

}  // namespace skarvel::services
