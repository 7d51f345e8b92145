// The entry point of the page. It has no command line: the browser names the device, IndexedDB holds the
// documents (web/pre.js loads them before main runs) and the browser's animation frames run the loop.
#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "app/desktop_controls.h"
#include "autopilot/autopilot.h"
#include "engine/assets/assets.h"
#include "engine/automation/dump.h"
#include "engine/core/random.h"
#include "engine/platform/browser_backend.h"
#include "main/wiring.h"

namespace {
skarvel::Game* theGame = nullptr;
eng::Engine* theEngine = nullptr;
}  // namespace

// For the browser test: the state as the headless dump has it, and "platform|model".
extern "C" EMSCRIPTEN_KEEPALIVE const char* skarvel_state() {
  static std::string text;
  if (!theGame) return "{}";
  text = eng::dumpState(*theEngine, nlohmann::json(theGame->app().settings().json())).dump();
  return text.c_str();
}
extern "C" EMSCRIPTEN_KEEPALIVE const char* skarvel_platform() {
  static std::string text;
  if (!theEngine) return "";
  text = theEngine->platformName() + "|" + theEngine->modelName();
  return text.c_str();
}

// For the browser benchmark: the score picture's resolution limit (0: the screen's own, as it once was).
extern "C" EMSCRIPTEN_KEEPALIVE void skarvel_capture_limit(double pixelsPerUnit) {
  if (theEngine) theEngine->captureScaleLimit = pixelsPerUnit;
}

// For the browser benchmark: a player that flies through the on-screen controls, as --autopilot does.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvel_autopilot() {
  static std::unique_ptr<skarvel::Autopilot> pilot;
  if (!theEngine || pilot) return;
  pilot = std::make_unique<skarvel::Autopilot>(*theEngine);
  theEngine->beforeFrame = [] { pilot->tick(); };
}

int main() {
  eng::EngineOptions opts;
  opts.assetsDir = eng::kBrowserAssetsDir;
  opts.dataDir = eng::kBrowserDocumentsDir;
  opts.platform = eng::browserPlatformName();
  opts.model = eng::browserModelName();
  skarvel::setGameOptions(opts);
  eng::Random::instance().seed(uint64_t(emscripten_get_now() * 1000));
  eng::Assets::instance().setDir(opts.assetsDir);
  auto backend = eng::makeBrowserBackend(opts);
  if (!backend) {
    std::cerr << "skarvel: error: the page's canvas cannot be drawn on\n";
    return 1;
  }
  eng::Engine engine(opts, std::move(backend));
  // Keys stand for fingers as on the desktop; the legends show where the browser has no touch screen.
  engine.keyboard = eng::browserHasKeyboard();
  // The score picture at the content's own size: drawing it larger in software stalls a phone's frame. It
  // is drawn a few milliseconds a frame over the frames after the game over, and scaled by the browser.
  engine.captureScaleLimit = 1;
  engine.captureSliceMs = 4;
  skarvel::bindDesktopControls(engine.bindings);
  // The leaderboard server pre.js found before main: this page's origin when it serves the page, or the
  // address in leaderboard_server.txt beside the page; none, the leaderboard stays in the browser.
  skarvel::Game game(
      engine, {.leaderboardServer = emscripten_run_script_string("Module.skarvelLeaderboardServer || ''")});
  theGame = &game, theEngine = &engine;
  game.start("menu");
  eng::runInBrowser(engine);  // never returns, so everything above stays alive
  return 0;
}
