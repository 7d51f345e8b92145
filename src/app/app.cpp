#include "app/app.h"

#include "engine/assets/assets.h"
#include "settings/checked.h"

namespace skarvel {

App::App(eng::Engine& e, services::AdNetwork& ads, services::GameServices& games)
    : engine(e), ads_(ads), games_(games), store_(e.documentsDir()) {}

App::~App() = default;

std::string App::pictureSetting(std::string_view key) {
  return settings::readPictureName(settings(), key, std::nullopt,
                                   [](const std::string& name) { return eng::Assets::instance().has(name); });
}

void App::playEffect(eng::SoundId id) {
  if (settings().isTrue("soundOn")) engine.audio.play(id);
}

void App::start(const std::string& firstScene, const std::function<void(App&)>& registerAreas) {
  // The content area, the status bar, the scene manager and the top group come with the engine.
  zintra_ = std::make_unique<services::ZintraLib>(engine.platformName(), ads_, games_);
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
  registerPlaceholders(*this);
  if (registerAreas) registerAreas(*this);
  engine.scenes.gotoScene(firstScene);
  engine.scenes.applyPending();
  // The platform reports the application's start once the first scene is up; nothing above waits for it.
  engine.later([this] { engine.systemEvent("applicationStart"); });
}

}  // namespace skarvel
