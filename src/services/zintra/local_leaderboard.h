#pragma once
#include <map>
#include <string>

#include "engine/core/file_writer.h"
#include "engine/runtime/engine.h"
#include "services/zintra/board_view.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

// Game services kept on this machine: the best score per leaderboard, in the documents directory. Its
// leaderboard view is the player's own best in each world. Answers come back on a later frame, as a real
// service's would.
class LocalLeaderboard : public GameServices {
 public:
  // Its calls show in the platform log as "leaderboard".
  LocalLeaderboard(eng::Engine& e, LocalBests bests);
  ~LocalLeaderboard() override;
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;
  void init(std::string_view service, ServiceCallback onInit) override;
  void login(bool userInitiated, ServiceCallback onLogin) override;
  void showLeaderboards(LeaderboardScope scope, std::string_view leaderboardId) override;
  void setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) override;

  std::map<std::string, double> load() const;

  // The scores in "leaderboard.json" in docs; a file that is damaged or gone gives way to the copy kept
  // durable after an earlier save ("leaderboard.json.kept"), with a console line.
  static std::map<std::string, double> loadScores(const std::filesystem::path& docs,
                                                  eng::FileOps& ops = eng::systemFileOps());
  // Replaces the file whole through the engine's writer and hands it to durability for its kept copy.
  static bool storeScores(const std::filesystem::path& docs, const std::map<std::string, double>& scores,
                          eng::FileOps& ops, eng::Durability* durability);

 private:
  void store(const std::map<std::string, double>& scores) const;
  eng::Engine& engine_;
  LocalBests bests_;
  BoardView view_;
  nlohmann::json calls_ = nlohmann::json::array();
};

}  // namespace skarvel::services
