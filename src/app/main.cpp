/*
 * Reads the command line, sets up the options, random seed and assets, then runs the game either
 * from a script without a window or in a window. Bad arguments, or an unknown start scene in a
 * headless run, end with code 2; a window that can't be opened ends with 1.
 */
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/app.h"
#include "engine/assets/assets.h"
#include "engine/core/random.h"
#include "engine/host/run_loop.h"

namespace {

void usage(std::ostream& o) {
  o << "usage: skarvel [--headless --script FILE] [--data-dir DIR] [--seed N] [--platform NAME]\n"
       "               [--model NAME] [--assets DIR] [--start-scene NAME]\n";
}

}  // namespace

int main(int argc, char** argv) {
  eng::EngineOptions opts;
  opts.assetsDir = SKARVEL_DEFAULT_ASSETS;
  bool headless = false;
  std::string script, startScene = "menu";
  // Taken from the clock, so runs differ unless --seed fixes the number.
  uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--script --headless"
    // names a script called "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        std::cerr << "skarvel: " << a << " needs a value\n";
        std::exit(2);
      }
      out = argv[++i];
    };
    std::string v;
    if (a == "--headless")
      headless = true;
    else if (a == "--script")
      value(script);
    else if (a == "--data-dir")
      value(v), opts.dataDir = v;
    else if (a == "--assets")
      value(v), opts.assetsDir = v;
    else if (a == "--platform")
      value(opts.platform);
    else if (a == "--model")
      value(opts.model);
    else if (a == "--start-scene")
      value(startScene);
    else if (a == "--seed") {
      value(v);
      char* end = nullptr;
      seed = std::strtoull(v.c_str(), &end, 10);
      // The parse stops at the first character that isn't part of the number: "12x" leaves end on
      // the x and is refused. An empty value leaves end on the terminator, hence its own test.
      if (v.empty() || *end) {
        std::cerr << "skarvel: --seed needs a whole number\n";
        return 2;
      }
    } else if (a == "--help" || a == "-h") {
      usage(std::cout);
      return 0;
    } else {
      std::cerr << "skarvel: unknown option " << a << "\n";
      usage(std::cerr);
      return 2;
    }
  }
  if (headless && script.empty()) {
    std::cerr << "skarvel: --headless needs --script FILE\n";
    return 2;
  }
  skarvel::setGameOptions(opts);
  eng::Random::instance().seed(seed);
  eng::Assets::instance().setDir(opts.assetsDir);

  std::unique_ptr<eng::Backend> backend;
  if (headless) {
    backend = eng::makeHeadlessBackend();
  } else {
    backend = eng::makeWindowBackend(opts);
    if (!backend) {
      std::cerr << "skarvel: no window could be opened (try --headless --script FILE)\n";
      return 1;
    }
  }
  // The app is declared after the engine it refers to, so it is destroyed first.
  eng::Engine engine(opts, std::move(backend));
  skarvel::App app(engine);
  app.start(startScene);
  if (headless) {
    if (!engine.scenes.has(startScene)) {
      std::cerr << "skarvel: no scene named " << startScene << "\n";
      return 2;
    }
    return eng::runScript(engine, script, [&] { return nlohmann::json(app.settings().json()); });
  }
  return eng::runWindowed(engine);
}
