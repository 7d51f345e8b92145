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
  explicit LocalLeaderboard(eng::Engine& e) : engine_(e) {}
  void init(std::string_view service, ServiceCallback onInit) override;
  void login(bool userInitiated, ServiceCallback onLogin) override;
  void showLeaderboards(LeaderboardScope scope) override;
  void setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) override;

  std::map<std::string, double> load() const;

 private:
  void store(const std::map<std::string, double>& scores) const;
  eng::Engine& engine_;
  std::string lastBoard_ = "yourid";
};

}  // namespace skarvel::services
