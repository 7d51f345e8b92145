#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine/runtime/engine.h"
#include "services/zintra/board_view.h"

namespace skarvel {

namespace services {
class HouseAds;
}  // namespace services

// What the game is told from outside about its providers.
struct GameConfig {
  // The leaderboard server's address; empty: the one in the documents directory's leaderboard_server.txt,
  // and without one the leaderboard stays on this machine.
  std::string leaderboardServer;
  // A replay posts nothing: the leaderboard stays on this machine whatever is configured.
  bool offline = false;
  // For tests: builds the game services behind the gateway instead.
  std::function<std::unique_ptr<services::GameServices>(eng::Engine&, services::LocalBests)> games;
};

// Fills in what the game decides about the engine: its name and window title, how alerts look, and the
// letterbox rule (a model whose name begins with "iPad" keeps the content's shape). An empty model becomes
// the real one first.
void setGameOptions(eng::EngineOptions& opts);

// The game put together on an engine: the providers behind the gateway, the shared App, and every area's
// scenes. The one place that knows all the areas; main and the test harness both build the game here.
class Game {
 public:
  explicit Game(eng::Engine& engine, GameConfig config = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  App& app() { return *app_; }
  // Binds the desktop's keys and pad buttons to the game's controls, then runs start-up in its fixed
  // order, registering every area's scenes, then the change to the first scene.
  void start(const std::string& firstScene = "menu");

 private:
  // The App goes first: its gateway holds the providers.
  std::unique_ptr<services::HouseAds> ads_;
  std::unique_ptr<services::GameServices> games_;
  std::unique_ptr<App> app_;
};

}  // namespace skarvel
