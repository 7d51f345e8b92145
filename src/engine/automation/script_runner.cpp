/*
 * Runs a script line by line against the engine, either driving the frames itself or keeping step
 * with a window's loop. advance is the core of both: it reads, parses and runs lines until one
 * asks for frames or the script stops. run then calls the engine's frame function that many times,
 * while beforeFrame counts the wait down by one per call. Failures go through fail, which sets the
 * message and exit code and ends the run for good.
 */
#include "engine/automation/script_runner.h"

#include <iostream>
#include <sstream>

#include "engine/automation/dump.h"
#include "engine/runtime/engine.h"

namespace eng {

ScriptRunner::ScriptRunner(Engine& e, const std::filesystem::path& script,
                           std::function<nlohmann::json()> settings, bool runsFrames)
    : e_(e), script_(script), settings_(std::move(settings)), runsFrames_(runsFrames) {
  // A directory opens as a stream that reads nothing, so it would pass for an empty script; a pipe is fine.
  std::error_code ec;
  const auto type = std::filesystem::status(script, ec).type();
  auto file = std::make_unique<std::ifstream>();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::fifo)
    file->open(script);
  // The runner still gets built, but with over_ set the first advance returns -1 without reading,
  // and result() gives 2.
  if (!file->is_open()) {
    message_ = "cannot read script " + script.string();
    std::cerr << e_.options().appName << ": cannot read script " << script << "\n";
    over_ = true;
    result_ = kBadLine;
  }
  in_ = std::move(file);
}

ScriptRunner::ScriptRunner(Engine& e, const std::string& text, const std::filesystem::path& script,
                           std::function<nlohmann::json()> settings, bool runsFrames)
    : e_(e),
      script_(script),
      settings_(std::move(settings)),
      runsFrames_(runsFrames),
      in_(std::make_unique<std::istringstream>(text)) {}

namespace {
// Counts lines from 1 with blanks and comments included, as lineNo_ does, so both report the same
// place. This covers only how lines are written; whether an alert is open shows only when the line
// runs.
std::string firstBadLine(std::istream& in, const std::filesystem::path& script) {
  std::string text;
  for (int n = 1; std::getline(in, text); ++n)
    if (ScriptLine l = parseScriptLine(text); !l.error.empty())
      return script.string() + ":" + std::to_string(n) + ": " + l.error;
  return {};
}
}  // namespace

std::string ScriptRunner::check(const std::filesystem::path& script) {
  std::ifstream in(script);
  if (!in) return "cannot read " + script.string();
  return firstBadLine(in, script);
}

std::string ScriptRunner::checkText(const std::string& text, const std::filesystem::path& script) {
  std::istringstream in(text);
  return firstBadLine(in, script);
}

// Returns false so that callers can write "action || fail(...)" and hand the result straight back
// as runLine's signal to stop.
bool ScriptRunner::fail(const std::string& why, Result r) {
  message_ = script_.string() + ":" + std::to_string(lineNo_) + ": " + why;
  std::cerr << e_.options().appName << ": " << message_ << "\n";
  over_ = true;
  result_ = r;
  return false;
}

bool ScriptRunner::runLine(const ScriptLine& l) {
  switch (l.op) {
    case ScriptOp::Skip:
    case ScriptOp::Frames:
      return true;
    case ScriptOp::Touch:
    case ScriptOp::Tap:
    case ScriptOp::Wheel:
    case ScriptOp::Key:
      deliverInput(e_, l);
      return true;
    // A recording carries the answers to alerts and the composer too.
    case ScriptOp::AlertDismiss:
      // Recorded before the answer is tried, so a refused answer is passed to record as well.
      e_.record("alert dismiss");
      return e_.dialogs.dismissAlert() || fail("no alert is open");
    case ScriptOp::Alert:
      e_.record("alert " + l.text);
      if (!e_.dialogs.alertOpen()) return fail("no alert is open");
      return e_.dialogs.answerAlert(l.id) || fail("the alert has no button " + l.text);
    case ScriptOp::Composer:
      e_.record("composer " + l.text);
      return e_.dialogs.answerComposer(l.text) || fail("no tweet composer is open");
    case ScriptOp::Check: {
      const StateCheck now = stateCheck(e_, settings_());
      std::string what;
      // The frame is compared first, since at another frame the other values could differ for that
      // reason alone. Only the first difference is reported. The cast is sound because the parser
      // refuses negative frames.
      if (e_.clock.frame() != uint64_t(l.frames))
        what = "the recording checks frame " + std::to_string(l.frames) + " here";
      else if (now.scene != l.text)
        what = "the scene is " + now.scene + ", the recording's was " + l.text;
      else if (now.tree != l.tree)
        what = "the shown tree differs (in " + now.scene + ")";
      else if (now.settings != l.settings)
        what = "the settings record differs";
      if (what.empty()) return true;
      return fail(
          "the game differs from the recording at frame " + std::to_string(e_.clock.frame()) + ": " + what,
          kDrifted);
    }
    // Pictures and dumps are for the headless host; a window shows itself.
    case ScriptOp::Dump: {
      if (!runsFrames_) return true;
      std::ofstream out(l.text);
      if (!out) return fail("cannot write " + l.text);
      out << dumpState(e_, settings_()).dump(1) << "\n";
      return true;
    }
    case ScriptOp::Screenshot:
      return !runsFrames_ || e_.screenshot(l.text) || fail("cannot write " + l.text);
    case ScriptOp::Quit:
      // Stops without fail, so the result stays 0 and the message empty.
      over_ = true;
      return false;
  }
  return true;
}

long ScriptRunner::advance() {
  std::string text;
  while (!over_ && std::getline(*in_, text)) {
    ++lineNo_;
    const ScriptLine l = parseScriptLine(text);
    if (!l.error.empty()) {
      fail(l.error);
      break;
    }
    if (!runLine(l)) break;
    // "frames 0" returns 0, which callers must keep apart from the -1 of a finished script.
    if (l.op == ScriptOp::Frames) return l.frames;
  }
  // getline fails both at the end of the script and on a read error; bad() singles out the error,
  // so that a broken read does not count as a normal end.
  if (!over_ && in_->bad()) fail("cannot read the script any further");
  over_ = true;
  return -1;
}

int ScriptRunner::run() {
  // A count of 0 runs no frame and goes on to the next lines.
  for (long n; (n = advance()) >= 0;)
    for (long i = 0; i < n; ++i) e_.frame();
  return result_;
}

bool ScriptRunner::beforeFrame() {
  // With "frames 3", this call sets wait_ to 3 and leaves 2; the next two calls bring it to 0, and
  // the fourth delivers the lines that follow. It loops because "frames 0" leaves nothing to wait
  // for, and the decrement below needs a count above zero.
  while (wait_ == 0) {
    long n = advance();
    if (n < 0) return false;
    wait_ = uint64_t(n);
  }
  --wait_;
  return true;
}

int runScript(Engine& e, const std::filesystem::path& script,
              const std::function<nlohmann::json()>& settings) {
  return ScriptRunner(e, script, settings, true).run();
}

int runScriptText(Engine& e, const std::string& text, const std::filesystem::path& script,
                  const std::function<nlohmann::json()>& settings) {
  return ScriptRunner(e, text, script, settings, true).run();
}

}  // namespace eng
