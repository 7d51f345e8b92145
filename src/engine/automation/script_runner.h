#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/automation/script.h"

namespace eng {

class Engine;

// The one interpreter of scripts and recordings. A headless run runs the frames a line asks for itself and
// writes the pictures and dumps the script asks for; a window's replay leaves the frames to the window's
// loop, before each of which it delivers what is due, and shows itself instead of writing pictures. Both
// deliver input, answer alerts and check a recording's checksums the same way.
class ScriptRunner {
 public:
  // How a run ended: 0 the script is over, 2 a line is bad or does not fit the game (no alert to answer),
  // 3 the game no longer agrees with a recording's checksum.
  enum Result { kOver = 0, kBadLine = 2, kDrifted = 3 };

  // `settings` reads the settings record, for dumps and checksums. `runsFrames` is the headless run.
  ScriptRunner(Engine& e, const std::filesystem::path& script, std::function<nlohmann::json()> settings,
               bool runsFrames);
  // From a script already read (a pipe gives its lines only once); `script` names it in messages.
  ScriptRunner(Engine& e, const std::string& text, const std::filesystem::path& script,
               std::function<nlohmann::json()> settings, bool runsFrames);
  // The first bad line of a script, said as the runner says it, or empty: a window checks a replay whole
  // before it opens, as it runs lines as their frames come.
  static std::string check(const std::filesystem::path& script);
  static std::string checkText(const std::string& text, const std::filesystem::path& script);

  // Headless: runs the whole script. Returns the process exit code.
  int run();
  // A window's replay: delivers what is due before the next frame; false once the script has nothing
  // more, or has stopped (result() says why).
  bool beforeFrame();
  int result() const { return result_; }
  // Why the run stopped early, as said on the console; empty while it has not.
  const std::string& message() const { return message_; }

 private:
  // Runs lines until one asks for frames (returns how many) or the script stops (returns -1).
  long advance();
  bool runLine(const ScriptLine& l);
  bool fail(const std::string& why, Result r = kBadLine);
  Engine& e_;
  std::filesystem::path script_;
  std::function<nlohmann::json()> settings_;
  bool runsFrames_;
  std::unique_ptr<std::istream> in_;
  int lineNo_ = 0;
  bool over_ = false;
  uint64_t wait_ = 0;
  int result_ = kOver;
  std::string message_;
};

// Runs a headless script (see docs/automation.md). Returns the process exit code.
int runScript(Engine& e, const std::filesystem::path& script,
              const std::function<nlohmann::json()>& settings);
// The same for a script already read; script names it in messages.
int runScriptText(Engine& e, const std::string& text, const std::filesystem::path& script,
                  const std::function<nlohmann::json()>& settings);

}  // namespace eng
