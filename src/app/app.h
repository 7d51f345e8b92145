#pragma once
#include <memory>
#include <string>

#include "app/links.h"
#include "engine/audio/audio.h"
#include "engine/host/engine.h"
#include "services/zintra/zintra.h"
#include "settings/store.h"

namespace skarvel {

struct Sounds {
  eng::SoundId coinSound = -1, bombSound = -1, laserSound = -1, bombOneSound = -1, backgroundMusic = -1;
};

// What start-up sets once and every scene reads: the screen size, the gateway, the links, the sounds and the
// settings record. Scenes get it by reference; nothing else is shared between them.
class App {
 public:
  explicit App(eng::Engine& e);
  ~App();

  eng::Engine& engine;
  const double W = 800, H = 480, centerX = 400, centerY = 240;

  services::ZintraLib& zintraLib() { return *zintra_; }
  settings::Record& settings() { return store_.record(); }
  settings::Store& store() { return store_; }
  // Writes the whole record at once; every change is followed by one.
  void save() { store_.save(); }

  ShareLinks links;
  Sounds sounds;
  services::GameServiceTable gameServices;

  // Effects sound only while the sound switch is exactly on.
  void playEffect(eng::SoundId id);

  // Start-up in its fixed order, ending in a change to the first scene.
  void start(const std::string& firstScene = "menu");

 private:
  std::unique_ptr<services::AdNetwork> ads_;
  std::unique_ptr<services::GameServices> games_;
  std::unique_ptr<services::ZintraLib> zintra_;
  settings::Store store_;
  bool initDone_ = false;
};

// Fills in what the game decides about the engine: its name and window title, how alerts look, and the
// letterbox rule (a model whose name begins with "iPad" keeps the content's shape). An empty model becomes
// the real one first.
void setGameOptions(eng::EngineOptions& opts);

// Each part of the game registers its scenes; start-up first fills every name with a placeholder.
void registerScenes(App& app);
void registerFrontEndScenes(App& app);  // screens/
void registerSideScenes(App& app);      // services/

// A plain screen that names itself, for scenes still to come.
eng::GroupPtr buildPlaceholder(App& app, eng::SceneContext& ctx, const std::string& name);

}  // namespace skarvel
