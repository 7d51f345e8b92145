/*
 * Runs the game from a command line, either headless from a script or in a window, where it can
 * also replay a recording. Options are parsed into strings that stay empty when not given. The
 * header of a played script then fills the gaps, and defaults come last. Only after that are the
 * random source, the assets folder, the backend, the engine and the game set up, in that order,
 * because each later one relies on the settled values. One of three loops then runs, and its
 * result becomes the exit code; refused input ends with 2 and a window that cannot open with 1.
 */
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "autopilot/autopilot.h"
#include "engine/assets/assets.h"
#include "engine/automation/dump.h"
#include "engine/automation/recorder.h"
#include "engine/automation/script_runner.h"
#include "engine/core/file_writer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/backends.h"
#include "engine/runtime/run_loop.h"
#include "main/wiring.h"

namespace {

// The caller picks the stream: asked for with --help, the list is normal output and the exit code
// is 0; after an unknown option it goes to the error stream and the code is 2.
void usage(std::ostream& o) {
  o << "usage: skarvel [options]\n"
       "  --headless --script FILE  run FILE without a window or sound, on a virtual clock\n"
       "  --record FILE             write the seed, the options and every input to FILE, a script\n"
       "  --replay FILE             play a recording (or a script) in a window at normal speed\n"
       "  --dump FILE               write the state as JSON to FILE when the game ends\n"
       "  --data-dir DIR            documents directory (saves); default $XDG_DATA_HOME/skarvel\n"
       "  --seed N                  the one random source; the same seed and input give the same run\n"
       "  --platform NAME           platform name, for example Android or \"iPhone OS\"\n"
       "  --model NAME              model name; one beginning with iPad letterboxes the screen\n"
       "  --assets DIR              pictures, sounds and font (default: found beside the program)\n"
       "  --start-scene NAME        change to NAME instead of menu after start-up\n"
       "  --autopilot               a player flies for you through the on-screen controls\n"
       "  --leaderboard-server URL  the online leaderboard (https, or http on this machine); default: the\n"
       "                            address in leaderboard_server.txt in the documents directory, else none\n"
       "  --keyboard yes|no         show the key legends (default: yes in a window, no headless)\n"
       "  --help                    this list\n";
}

// An installed program finds its assets in ../share/skarvel/assets beside itself; one run from the build tree
// finds the build's.
std::filesystem::path defaultAssets() {
  // The error_code overloads report failure without throwing, so an unreadable link or a missing
  // folder falls through to the path compiled in.
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Two steps up from the program: /usr/bin/skarvel gives /usr, and so
    // /usr/share/skarvel/assets.
    std::filesystem::path installed = self.parent_path().parent_path() / "share" / "skarvel" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return SKARVEL_DEFAULT_ASSETS;
}

// A fresh temporary documents directory, for a replay that brings its own saves.
std::filesystem::path freshDocs() {
  // mkdtemp overwrites the six X's in place, so it needs a writable string, and that same string
  // then holds the real name. On failure the path comes back empty, which the caller tests for.
  std::string tmpl = (std::filesystem::temp_directory_path() / "skarvel-replay-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

}  // namespace

int main(int argc, char** argv) {
  eng::EngineOptions opts;
  opts.assetsDir = defaultAssets();
  bool headless = false, autopilot = false;
  // Empty means "not given" for all of these, so an option passed with an empty value is still
  // open to the header and the defaults.
  std::string script, record, replay, dumpFile, startScene, keyboard, seedText;
  skarvel::GameConfig gameConfig;
  bool dataDirGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i past the value, so the loop never reads it as an option. Whatever follows is taken
    // as it is, even if it begins with dashes.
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
    else if (a == "--record")
      value(record);
    else if (a == "--replay")
      value(replay);
    else if (a == "--dump")
      value(dumpFile);
    else if (a == "--data-dir")
      value(v), opts.dataDir = v, dataDirGiven = true;
    else if (a == "--assets")
      value(v), opts.assetsDir = v;
    else if (a == "--platform")
      value(opts.platform);
    else if (a == "--model")
      value(opts.model);
    else if (a == "--start-scene")
      value(startScene);
    else if (a == "--autopilot")
      autopilot = true;
    else if (a == "--keyboard")
      value(keyboard);
    else if (a == "--leaderboard-server")
      value(gameConfig.leaderboardServer);
    else if (a == "--seed")
      value(seedText);
    else if (a == "--help" || a == "-h") {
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
  if (!replay.empty() && headless) {
    std::cerr << "skarvel: --replay plays in a window; use --headless --script FILE for a headless replay\n";
    return 2;
  }
  // A recording names the seed and the options it was made with; the command line may still set them.
  // Read once: a script from a pipe gives its lines only once, and the header is part of them.
  std::string played = headless ? script : replay;
  std::string playedText;
  eng::RecordingHeader header;
  if (!played.empty()) {
    std::error_code ec;
    const auto type = std::filesystem::status(played, ec).type();
    std::ifstream in;
    // A directory opens as a stream that reads nothing, so it would pass for an empty script.
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::fifo)
      in.open(played);
    if (!in.is_open()) {
      std::cerr << "skarvel: cannot read script \"" << played << "\"\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    playedText = text.str();
    header = eng::parseRecordingHeader(playedText);
  }
  // Fills a value only while it is still empty, so the command line wins: a recording with seed 7
  // played with --seed 9 runs on 9.
  auto fromHeader = [&](std::string& out, const char* name) {
    if (const std::string* v = eng::headerValue(header, name); v && out.empty()) out = *v;
  };
  fromHeader(seedText, "seed");
  fromHeader(opts.platform, "platform");
  fromHeader(opts.model, "model");
  fromHeader(startScene, "start-scene");
  fromHeader(keyboard, "keyboard");
  // The default waits until the header has been read; set earlier, it would hide the scene the
  // recording names.
  if (startScene.empty()) startScene = "menu";
  // Without a given seed the clock supplies one. A recording stores the number used, so such a run
  // can be repeated too.
  uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
  if (!seedText.empty()) {
    char* end = nullptr;
    seed = std::strtoull(seedText.c_str(), &end, 10);
    // strtoull stops at the first character that is not part of the number: "12" leaves end on the
    // terminating zero, "12a" leaves it on the "a" and is refused.
    if (*end) {
      std::cerr << "skarvel: --seed needs a whole number\n";
      return 2;
    }
  }
  // Checked after the header is merged, so a recording's own value has to pass as well.
  if (!keyboard.empty() && keyboard != "yes" && keyboard != "no") {
    std::cerr << "skarvel: --keyboard is yes or no\n";
    return 2;
  }
  // Has to follow the header, since it replaces an empty model with the real one and derives the
  // letterbox from the result.
  skarvel::setGameOptions(opts);
  eng::setLogName(opts.appName);
  bool carries = eng::headerValue(header, "file") || eng::headerValue(header, "file64") ||
                 eng::headerValue(header, "nofile");
  // A replay's own temporary documents directory goes at the end, also when the recording is refused.
  struct RemoveAtEnd {
    // Locals are destroyed in reverse order, so the engine, recorder and game declared further
    // down are gone before this directory is deleted. It stays empty, and nothing is deleted,
    // unless a temporary directory was made.
    std::filesystem::path dir;
    ~RemoveAtEnd() {
      std::error_code ec;
      if (dir.empty()) return;
      eng::Durability::shared().flush();  // the last saves' syncs still go to it
      std::filesystem::remove_all(dir, ec);
    }
  } tempDocs;
  // With --data-dir the carried files are laid in the directory named there, and that one is kept
  // afterwards.
  if (carries) {
    // A replay starts from the saves the session started from, never from the player's own.
    if (!dataDirGiven) tempDocs.dir = opts.dataDir = freshDocs();
    std::string why;
    // An empty path means freshDocs failed. The second test is then skipped and why stays empty,
    // which is how the message below tells the two failures apart.
    if (opts.dataDir.empty() || !eng::layCarriedFiles(opts.dataDir, header, why)) {
      std::cerr << "skarvel: " << (why.empty() ? "no temporary documents directory" : why) << "\n";
      return 2;
    }
    // Standard output is the game's console lines alone; this goes with the diagnostics.
    if (!dataDirGiven) eng::logInfo("replaying in " + opts.dataDir.string() + ", removed at the end");
  }
  // Seeded before the engine and the game exist, so numbers drawn while they are built already
  // belong to the repeatable run.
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
  eng::Engine engine(opts, std::move(backend));
  // A yes or no from the command line or the header decides; otherwise the mode does.
  engine.keyboard = keyboard.empty() ? !headless : keyboard == "yes";

  std::unique_ptr<eng::Recorder> recorder;
  if (!record.empty()) {
    // Platform and model are asked of the engine and not copied from the options, which may have
    // been left empty. The saves are collected before the game is built, so nothing this session
    // writes can get into them.
    eng::RecordingHeader h = {{"seed", std::to_string(seed)},
                              {"platform", engine.platformName()},
                              {"model", engine.modelName()},
                              {"start-scene", startScene},
                              {"keyboard", engine.keyboard ? "yes" : "no"}};
    // The saves a session starts from: the settings, the designed jet, the local leaderboard.
    eng::carryFiles(engine.documentsDir(), {"myGameSettings.json", "customJet.png", "leaderboard.json"}, h);
    recorder = std::make_unique<eng::Recorder>(record, h);
    if (!recorder->ok()) {
      std::cerr << "skarvel: cannot write " << record << "\n";
      return 2;
    }
    engine.recorder = recorder.get();
  }

  std::unique_ptr<skarvel::Autopilot> pilot;
  if (autopilot) {
    pilot = std::make_unique<skarvel::Autopilot>(engine);
    // The callback refers to the local pointer itself, so pilot must outlive the last frame that
    // is run.
    engine.beforeFrame = [&pilot] { pilot->tick(); };
  }

  // A windowed replay is offline even without carried saves. A headless script is offline only if
  // it carries them.
  gameConfig.offline = !replay.empty() || carries;
  skarvel::Game game(engine, gameConfig);
  game.start(startScene);
  // Reads the settings afresh at each call, so a check or the final dump sees them as they are at
  // that moment.
  auto settings = [&] { return nlohmann::json(game.app().settings().json()); };
  if (recorder) recorder->checkEvery(engine, settings);
  int rc = 0;
  if (headless) {
    // Scenes are registered during game.start, so the name cannot be tested any earlier.
    if (!engine.scenes.has(startScene)) {
      std::cerr << "skarvel: no scene named " << startScene << "\n";
      return 2;
    }
    rc = eng::runScriptText(engine, playedText, script, settings);
  } else if (!replay.empty()) {
    // The whole text is checked before the first frame, so a malformed script is refused instead
    // of stopping halfway.
    if (std::string bad = eng::ScriptRunner::checkText(playedText, replay); !bad.empty()) {
      std::cerr << "skarvel: " << bad << "\n";
      return 2;
    }
    eng::ScriptRunner player(engine, playedText, replay, settings, false);
    engine.replaying = true;
    // True means the script is still playing. Once it ends, the replaying flag is cleared and the
    // same window goes on with the player at the controls.
    rc = eng::runWindowed(engine, [&] {
      if (player.beforeFrame()) return true;
      engine.replaying = false;
      eng::logInfo(player.result() == 0 ? "the replay is over; the game is yours"
                                        : "the replay stopped; the game is yours");
      return false;
    });
    // A failed script outranks the loop's own result, even if the player went on and closed the
    // window normally.
    if (player.result() != 0) rc = player.result();
  } else {
    rc = eng::runWindowed(engine);
  }
  // The last frame number is handed over after the loop has ended, when it can no longer change.
  if (recorder) recorder->finish(engine.clock.frame());
  if (!dumpFile.empty()) {
    std::ofstream out(dumpFile);
    out << eng::dumpState(engine, settings()).dump(1) << "\n";
    // Flushing first brings out write errors that buffering would hide. A failed dump is reported
    // but leaves the exit code alone.
    if (!out.flush()) std::cerr << "skarvel: cannot write " << dumpFile << "\n";
  }
  return rc;
}
