#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/links.h"
#include "engine/audio/audio.h"
#include "engine/runtime/engine.h"
#include "services/zintra/zintra.h"
#include "settings/store.h"

namespace skarvel {

struct Sounds {
  eng::SoundId coinSound = -1, bombSound = -1, laserSound = -1, bombOneSound = -1, backgroundMusic = -1;
};

// What start-up sets once and every scene reads: the screen size, the gateway, the links, the sounds and the
// settings record. Scenes get it by reference; nothing else is shared between them. The providers behind
// the gateway are built by whoever builds the App and must outlive it.
class App {
 public:
  App(eng::Engine& e, services::AdNetwork& ads, services::GameServices& games);
  ~App();

  eng::Engine& engine;
  const double W = 800, H = 480, centerX = 400, centerY = 240;

  services::ZintraLib& zintraLib() { return *zintra_; }
  settings::Record& settings() { return store_.record(); }
  settings::Store& store() { return store_; }
  // Writes the whole record at once; every change is followed by one.
  void save() { store_.save(); }
  // A picture named by the record: one that is no plain file name or names no picture of the game gives
  // the key's default picture, with one console line.
  std::string pictureSetting(std::string_view key);

  ShareLinks links;
  Sounds sounds;
  services::GameServiceTable gameServices;

  // Effects sound only while the sound switch is exactly on.
  void playEffect(eng::SoundId id);

  // Start-up in its fixed order, ending in a change to the first scene. Every scene name gets a
  // placeholder first; then registerAreas registers the real scenes over them.
  void start(const std::string& firstScene, const std::function<void(App&)>& registerAreas);

 private:
  services::AdNetwork& ads_;
  services::GameServices& games_;
  std::unique_ptr<services::ZintraLib> zintra_;
  settings::Store store_;
  bool initDone_ = false;
};

// Registers a placeholder under every scene name of the game, so a change to a scene still to come shows
// its name instead of failing.
void registerPlaceholders(App& app);

// Registers a scene whose build needs only the App and the scene's context.
using SceneBuild = eng::GroupPtr (*)(App& app, eng::SceneContext& ctx);
void registerScene(App& app, const std::string& name, SceneBuild build);

// A plain screen that names itself, for scenes still to come.
eng::GroupPtr buildPlaceholder(App& app, eng::SceneContext& ctx, const std::string& name);

}  // namespace skarvel
