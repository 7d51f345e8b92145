/*
 * Runs the game in-process without a screen, pushes touches and frames into the engine, and finds
 * objects by walking its display tree. The constructor prepares the directory, settings file,
 * console tap, random seed and asset path first, so that they are in place when the engine and
 * game start. The destructor closes the game and engine before it clears the tap and the
 * directory. Within these methods only frames() steps the engine, so after a tap or drag the
 * caller decides when time passes.
 */
#include "harness.h"

#include <cmath>
#include <fstream>
#include <random>

#include "engine/assets/assets.h"
#include "engine/automation/dump.h"
#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "engine/core/random.h"
#include "engine/input/bindings.h"
#include "engine/platform/backends.h"

namespace skarvel::test {

namespace {
std::filesystem::path freshDir() {
  static std::mt19937_64 rng(std::random_device{}());
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto p = base / ("skarvel-test-" + std::to_string(rng()));
    // create_directory() returns false when the name already exists, so a directory from another
    // run is not shared; a new number is drawn instead.
    if (std::filesystem::create_directory(p)) return p;
  }
}

// The headless host with a sound device behind it, for a test that listens to what the game plays.
class SoundingHeadless : public eng::Backend {
 public:
  bool headless() const override { return true; }
  std::unique_ptr<eng::AudioBackend> makeAudio() override { return eng::makeMixerAudio(); }

 private:
  std::unique_ptr<eng::Backend> plain_ = eng::makeHeadlessBackend();  // SDL itself, started and stopped
};
}  // namespace

Harness::Harness(HarnessOptions o) {
  dir_ = o.dataDir;
  // Only a directory made here is marked as owned. One passed in dataDir is left in place, so a
  // later harness can start on the same files.
  if (dir_.empty()) dir_ = freshDir(), ownDir_ = true;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine is built.
  if (!o.settingsFile.is_null()) std::ofstream(dir_ / "myGameSettings.json") << o.settingsFile.dump();
  eng::setConsoleTap([this](const std::string& l) { console.push_back(l); });
  eng::Random::instance().seed(o.seed);
  eng::Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS);
  eng::EngineOptions eo;
  eo.assetsDir = SKARVEL_DEFAULT_ASSETS;
  eo.dataDir = dir_;
  eo.platform = o.platform;
  eo.model = o.model;
  setGameOptions(eo);
  engine_ = std::make_unique<eng::Engine>(
      eo, o.sound ? std::make_unique<SoundingHeadless>() : eng::makeHeadlessBackend());
  engine_->keyboard = o.keyboard;
  game_ = std::make_unique<Game>(*engine_,
                                 GameConfig{.leaderboardServer = o.leaderboardServer, .games = o.games});
  game_->start(o.startScene);
}

Harness::~Harness() {
  // The game goes first because it was built on a reference to the engine. The console tap
  // captures this harness, so it must be cleared too, but only after both are gone.
  game_.reset();
  engine_.reset();
  eng::setConsoleTap(nullptr);
  eng::Durability::shared().flush();  // nothing still on its way into the directory
  if (ownDir_) {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

void Harness::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame();
}

void Harness::waitMs(double ms) {
  // The small subtraction absorbs rounding: a quotient of 3.0000000000000004 gives 3 frames, not
  // 4. Zero gives none.
  int n = int(std::ceil(ms / eng::kFrameMs - 1e-9));
  frames(n);
}

void Harness::tap(double x, double y, int id) {
  engine_->touch(eng::TouchPhase::Began, x, y, id);
  engine_->touch(eng::TouchPhase::Ended, x, y, id);
}

void Harness::drag(double x0, double y0, double x1, double y1, int steps, int id) {
  engine_->touch(eng::TouchPhase::Began, x0, y0, id);
  // Begins at 1 because Began has already reported the start. From 0 to 80 in 8 steps the moves
  // are 10, 20, up to 80.
  for (int i = 1; i <= steps; ++i)
    engine_->touch(eng::TouchPhase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, id);
  engine_->touch(eng::TouchPhase::Ended, x1, y1, id);
}

bool Harness::tapImage(const std::string& file) {
  auto list = images(file);
  // The list is bottom first, so walking it backwards meets the topmost object first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!(*it)->shown()) continue;
    eng::Vec2 c = (*it)->screenCentre();
    tap(c.x, c.y);
    return true;
  }
  return false;
}

nlohmann::json Harness::dump() { return eng::dumpState(*engine_, nlohmann::json(app().settings().json())); }

nlohmann::json Harness::fileSettings() const {
  std::ifstream in(dir_ / "myGameSettings.json");
  if (!in) return nullptr;
  // With exceptions off, malformed text gives a discarded value, while a missing file gives null
  // above.
  return nlohmann::json::parse(in, nullptr, false);
}

std::vector<eng::DisplayObject*> Harness::all() {
  std::vector<eng::DisplayObject*> out;
  eng::forEachObject(*engine_->stage, [&](eng::DisplayObject& o) { out.push_back(&o); });
  return out;
}

bool Harness::tapControl(const std::string& id) {
  auto* c = eng::findControl(*engine_->stage, id);
  if (!c) return false;
  eng::Vec2 p = c->screenCentre();
  tap(p.x, p.y);
  return true;
}

eng::DisplayObject* Harness::control(const std::string& id) {
  for (auto* o : all())
    if (o->control == id) return o;
  return nullptr;
}

// Hidden objects are included, and kind() is checked before each cast.
std::vector<eng::DisplayObject*> Harness::images(const std::string& file) {
  std::vector<eng::DisplayObject*> out;
  for (auto* o : all()) {
    if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == file) out.push_back(o);
    if (o->kind() == eng::Kind::Sprite && static_cast<eng::Sprite*>(o)->file() == file) out.push_back(o);
  }
  return out;
}

eng::DisplayObject* Harness::image(const std::string& file, size_t nth) {
  auto v = images(file);
  return nth < v.size() ? v[nth] : nullptr;
}

eng::Text* Harness::text(const std::string& exact) {
  for (auto* o : all())
    if (o->kind() == eng::Kind::Text && static_cast<eng::Text*>(o)->text() == exact)
      return static_cast<eng::Text*>(o);
  return nullptr;
}

eng::Text* Harness::textStartingWith(const std::string& prefix) {
  for (auto* o : all())
    if (o->kind() == eng::Kind::Text && static_cast<eng::Text*>(o)->text().rfind(prefix, 0) == 0)
      return static_cast<eng::Text*>(o);
  return nullptr;
}

}  // namespace skarvel::test
