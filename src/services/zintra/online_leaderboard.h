#pragma once
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/engine.h"
#include "services/zintra/board_view.h"
#include "services/zintra/http.h"
#include "services/zintra/providers.h"

namespace skarvel::services {

// Files of the online leaderboard in the documents directory.
inline constexpr const char* kServerFile = "leaderboard_server.txt";   // the address, one line
inline constexpr const char* kPlayerFile = "leaderboard_player.json";  // id, handle and token; mode 0600
inline constexpr const char* kQueueFile = "leaderboard_queue.json";    // scores still to be sent

// A server address as the game will use it (no trailing slash), or nullopt with why set. Only http and
// https, no user name or password in it, and plain http only to this machine: the player's token goes with
// every request.
std::optional<std::string> checkServerAddress(std::string_view address, std::string& why);

// The address in the documents directory's leaderboard_server.txt; empty when there is none.
std::string serverAddressFile(const std::filesystem::path& documentsDir);

// The game's own leaderboard server behind the gateway. It signs the player in (a new player gets a handle
// and a secret token, kept in the documents directory), sets the player's high score and shows the board.
// Nothing waits on the network: answers come back on the game's thread at the start of a frame, as the
// gateway's callbacks expect. Scores wait in a small queue file until the server has answered them, and go
// out again after a failure, later each time; a score the server refuses is dropped with a console line.
class OnlineLeaderboard : public GameServices {
 public:
  OnlineLeaderboard(eng::Engine& e, std::string server, std::unique_ptr<HttpClient> http, LocalBests bests);
  ~OnlineLeaderboard() override;
  OnlineLeaderboard(const OnlineLeaderboard&) = delete;
  OnlineLeaderboard& operator=(const OnlineLeaderboard&) = delete;

  void init(std::string_view service, ServiceCallback onInit) override;
  void login(bool userInitiated, ServiceCallback onLogin) override;
  void showLeaderboards(LeaderboardScope scope, std::string_view leaderboardId) override;
  void setHighScore(std::string_view leaderboardId, double value, ServiceCallback onPosted) override;

  const std::string& server() const { return server_; }
  const std::string& handle() const { return handle_; }
  bool signedIn() const { return !token_.empty(); }
  // Scores not yet answered by the server, by leaderboard.
  std::map<std::string, double> queued() const;
  bool boardOpen() const { return view_.isOpen(); }

  // How many rows of the top the view asks for.
  static constexpr int kTopRows = 8;

 private:
  struct Pending {
    double score = 0;
    // The gateway's callbacks of the submissions this score stands for; a score from an earlier session
    // has none, and says its own line when answered.
    std::vector<ServiceCallback> waiting;
    bool fromFile = false;
  };

  void loadPlayer();
  void savePlayer();
  void forgetPlayer();
  void loadQueue();
  void saveQueue();
  void signIn();
  void signedInOrFailed();
  void pump();
  void postScore();
  void requestBoard();
  void tick();
  void keepTicking();
  double nowMs() const;
  double backoffMs();
  std::string url(const std::string& path) const;

  eng::Engine& engine_;
  std::string server_;
  std::unique_ptr<HttpClient> http_;
  LocalBests bests_;
  BoardView view_;
  nlohmann::json calls_ = nlohmann::json::array();

  std::string id_, handle_, token_;
  bool signingIn_ = false;
  bool signInAnswered_ = false;
  std::vector<ServiceCallback> signInWaiters_;
  double nextSignInMs_ = 0;

  std::map<std::string, Pending> queue_;
  std::optional<std::pair<std::string, Pending>> inFlight_;
  double nextSendMs_ = 0;
  int failures_ = 0;
  bool saidOffline_ = false;

  std::string board_;
  long boardRequest_ = 0;

  bool ticking_ = false;
  std::minstd_rand jitter_{std::random_device{}()};
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace skarvel::services
