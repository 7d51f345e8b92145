#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/display/display_object.h"
#include "engine/runtime/engine.h"
#include "main/wiring.h"

namespace skarvel::test {

struct HarnessOptions {
  std::string startScene = "menu";
  std::string platform = "Android";
  std::string model = "TestPhone";
  uint64_t seed = 1;
  // Written as the settings file before start-up, when not null.
  nlohmann::json settingsFile = nullptr;
  // Empty: a fresh temporary directory, removed afterwards.
  std::filesystem::path dataDir;
  // The leaderboard server, as --leaderboard-server gives it.
  std::string leaderboardServer;
  // Builds the game services behind the gateway instead (a scripted network, say).
  decltype(GameConfig::games) games;
  // Plays through SDL_mixer on the device SDL_AUDIODRIVER names, instead of in silence.
  bool sound = false;
  // The player has a keyboard: the key legends show.
  bool keyboard = false;
};

// The whole game in-process on the headless host: virtual clock, injected touches, answered alerts, and
// the state read back from the display tree and the settings file.
class Harness {
 public:
  explicit Harness(HarnessOptions o = {});
  ~Harness();

  eng::Engine& engine() { return *engine_; }
  App& app() { return game_->app(); }
  settings::Record& settings() { return app().settings(); }
  const std::filesystem::path& dataDir() const { return dir_; }

  void frames(int n = 1);
  void waitMs(double ms);  // whole frames, at least ms
  void touch(eng::TouchPhase p, double x, double y, int id = 1) { engine_->touch(p, x, y, id); }
  void tap(double x, double y, int id = 1);
  // A finger put down at (x0, y0), moved in even steps to (x1, y1) and lifted there.
  void drag(double x0, double y0, double x1, double y1, int steps = 8, int id = 1);
  // Taps the centre of the topmost shown object showing this picture.
  bool tapImage(const std::string& file);
  // Taps the centre of the topmost shown control with this id, as a key bound to it would.
  bool tapControl(const std::string& id);
  // The first object with this control id, shown or not.
  eng::DisplayObject* control(const std::string& id);
  void answerAlert(int button) { engine_->dialogs.answerAlert(button); }

  std::string scene() const { return engine_->scenes.currentName(); }
  nlohmann::json alert() const { return engine_->dialogs.alertJson(); }
  nlohmann::json dump();
  // The settings file as it is on disk now.
  nlohmann::json fileSettings() const;

  // Objects of the display tree, bottom first.
  std::vector<eng::DisplayObject*> all();
  std::vector<eng::DisplayObject*> images(const std::string& file);  // images and sprites
  eng::DisplayObject* image(const std::string& file, size_t nth = 0);
  eng::Text* text(const std::string& exact);
  eng::Text* textStartingWith(const std::string& prefix);

  std::vector<std::string> console;  // every console line since start-up

 private:
  std::filesystem::path dir_;
  bool ownDir_ = false;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<Game> game_;
};

}  // namespace skarvel::test
