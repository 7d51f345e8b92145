#include "app/app.h"

#include "services/house_ads.h"
#include "services/local_leaderboard.h"

namespace skarvel {

void setGameOptions(eng::EngineOptions& opts) {
  opts.appName = "skarvel";
  opts.title = "Skarvel";
  opts.dialogs.font = "Antonio";
  if (opts.model.empty()) opts.model = eng::realModelName();
  opts.letterbox = opts.model.rfind("iPad", 0) == 0;
}

App::App(eng::Engine& e)
    : engine(e),
      ads_(std::make_unique<services::HouseAds>(e)),
      games_(std::make_unique<services::LocalLeaderboard>(e)),
      store_(e.documentsDir()) {}

App::~App() = default;

void App::playEffect(eng::SoundId id) {
  if (settings().isTrue("soundOn")) engine.audio.play(id);
}

void App::start(const std::string& firstScene) {
  // The content area, the status bar, the scene manager and the top group come with the engine.
  zintra_ = std::make_unique<services::ZintraLib>(engine.platformName(), *ads_, *games_);
  gameServices = services::shippedGameServiceTable();
  engine.onSystemEvent([this](const std::string& name) {
    if (name == "applicationStart" && !initDone_) {
      initDone_ = true;
      zintra_->init(gameServices);
    }
  });
  links = buildShareLinks(engine.platformName());
  sounds.coinSound = engine.audio.loadSound("sound/coin.wav");
  sounds.bombSound = engine.audio.loadSound("sound/bomb.wav");
  sounds.laserSound = engine.audio.loadSound("sound/laser.wav");
  sounds.bombOneSound = engine.audio.loadSound("sound/bomb.wav");
  sounds.backgroundMusic = engine.audio.loadStream("sound/backgroundMusic.mp3");
  store_.bootstrap();
  registerScenes(*this);
  engine.scenes.gotoScene(firstScene);
  engine.scenes.applyPending();
  // The platform reports the application's start once the first scene is up; nothing above waits for it.
  engine.later([this] { engine.systemEvent("applicationStart"); });
}

}  // namespace skarvel
