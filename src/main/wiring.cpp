#include "main/wiring.h"

#include "app/desktop_controls.h"
#include "screens/register.h"
#include "services/register.h"
#include "services/zintra/house_ads.h"
#include "services/zintra/local_leaderboard.h"
#include "settings/checked.h"
#include "worlds/catalogue.h"
#include "worlds/register.h"

namespace skarvel {

void setGameOptions(eng::EngineOptions& opts) {
  opts.appName = "skarvel";
  opts.title = "Skarvel";
  opts.dialogs.font = "Antonio";
  if (opts.model.empty()) opts.model = eng::realModelName();
  opts.letterbox = opts.model.rfind("iPad", 0) == 0;
}

namespace {
// The player's own best in each world, read as the flight scene reads it.
std::vector<services::WorldBest> worldBests(App& app) {
  std::vector<services::WorldBest> out;
  int n = 0;
  for (const auto& w : worlds::worldCatalogue())
    out.push_back(
        {"WORLD " + std::to_string(++n), double(settings::readInt(app.settings(), w.highScoreKey))});
  return out;
}
}  // namespace

Game::Game(eng::Engine& engine)
    : ads_(std::make_unique<services::HouseAds>(engine)),
      games_(std::make_unique<services::LocalLeaderboard>(engine, [this] { return worldBests(*app_); })),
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
