#pragma once
#include <map>
#include <string>

#include "engine/host/engine.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

// Game services kept on this machine: the best score per leaderboard, in the documents directory, shown
// as an in-game overlay. Answers come back on a later frame, as a real service's would.
class LocalLeaderboard : public GameServices {
 public:
  // Its calls show in the platform log as "leaderboard".
  explicit LocalLeaderboard(eng::Engine& e);
  ~LocalLeaderboard() override;
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;
  void init(std::string_view service, ServiceCallback onInit) override;
  void login(bool userInitiated, ServiceCallback onLogin) override;
  void showLeaderboards(LeaderboardScope scope) override;
  void setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) override;

  std::map<std::string, double> load() const;

 private:
  void store(const std::map<std::string, double>& scores) const;
  eng::Engine& engine_;
  nlohmann::json calls_ = nlohmann::json::array();
  std::string lastBoard_ = "yourid";
};

}  // namespace skarvel::services
