/*
 * Joins the engine to the game's providers and scenes. The constructor builds the ads and the game
 * services first and then the App that refers to both; start then binds the controls and lets the
 * App register the scenes. The leaderboard is picked once, at construction, and falls back to the
 * local one when no usable server address is found.
 */
#include "main/wiring.h"

#include "app/desktop_controls.h"
#include "engine/core/console.h"
#include "screens/register.h"
#include "services/register.h"
#include "services/zintra/house_ads.h"
#include "services/zintra/http.h"
#include "services/zintra/local_leaderboard.h"
#include "services/zintra/online_leaderboard.h"
#include "settings/checked.h"
#include "worlds/catalogue.h"
#include "worlds/register.h"

namespace skarvel {

void setGameOptions(eng::EngineOptions& opts) {
  opts.appName = "skarvel";
  opts.title = "Skarvel";
  opts.dialogs.font = "Antonio";
  if (opts.model.empty()) opts.model = eng::realModelName();
  // Matches at position 0 only, so "iPad Pro" letterboxes and "my iPad" does not. The model must
  // be filled in by now.
  opts.letterbox = opts.model.rfind("iPad", 0) == 0;
}

namespace {
// The player's own best in each world, read as the flight scene reads it.
std::vector<services::WorldBest> worldBests(App& app) {
  // Labels follow catalogue order from 1, so reordering the catalogue renames the worlds on the
  // board.
  std::vector<services::WorldBest> out;
  int n = 0;
  for (const auto& w : worlds::worldCatalogue())
    out.push_back(
        {"WORLD " + std::to_string(++n), double(settings::readInt(app.settings(), w.highScoreKey))});
  return out;
}

// The online leaderboard when an address is configured and fit to carry the player's token; otherwise the
// one kept on this machine.
std::unique_ptr<services::GameServices> makeGameServices(eng::Engine& engine, const GameConfig& config,
                                                         services::LocalBests bests) {
  if (config.games) return config.games(engine, std::move(bests));
  std::string address = config.leaderboardServer;
  // The documents directory is consulted only when the configuration names no address.
  if (address.empty() && !config.offline) address = services::serverAddressFile(engine.documentsDir());
  if (!address.empty() && !config.offline) {
    std::string why;
    if (auto server = services::checkServerAddress(address, why))
      return std::make_unique<services::OnlineLeaderboard>(engine, *server, services::makeHttpClient(),
                                                           std::move(bests));
    eng::consoleLine("Leaderboard server " + address + " not used: " + why +
                     "; the leaderboard stays on this machine");
  }
  return std::make_unique<services::LocalLeaderboard>(engine, std::move(bests));
}
}  // namespace

// The lambda reads app_, which is built last, so the services must not ask for the bests while
// they are being constructed.
Game::Game(eng::Engine& engine, GameConfig config)
    : ads_(std::make_unique<services::HouseAds>(engine)),
      games_(makeGameServices(engine, config, [this] { return worldBests(*app_); })),
      app_(std::make_unique<App>(engine, *ads_, *games_)) {}

Game::~Game() = default;

void Game::start(const std::string& firstScene) {
  bindDesktopControls(app_->engine.bindings);
  app_->start(firstScene, [](App& app) {
    registerFrontEndScenes(app);
    registerWorldScenes(app);
    registerSideScenes(app);
  });
}

}  // namespace skarvel
