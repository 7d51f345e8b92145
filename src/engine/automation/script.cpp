#include "engine/automation/script.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/automation/dump.h"
#include "engine/runtime/engine.h"

namespace eng {

void deliverInput(Engine& e, const ScriptLine& l) {
  switch (l.op) {
    case ScriptOp::Touch:
      e.touch(l.phase, l.x, l.y, l.id);
      break;
    case ScriptOp::Tap:
      e.touch(TouchPhase::Began, l.x, l.y, 1);
      e.touch(TouchPhase::Ended, l.x, l.y, 1);
      break;
    case ScriptOp::Wheel:
      e.wheel(l.x, l.y, l.dx, l.dy);
      break;
    case ScriptOp::Key:
      e.key(l.text, l.down);
      break;
    default:
      break;
  }
}

namespace {
int runScriptStream(Engine& e, std::istream& in, const std::filesystem::path& script,
                    const std::function<nlohmann::json()>& settings) {
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << e.options().appName << ": " << script.string() << ":" << lineNo << ": " << why << "\n";
    return 2;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    const ScriptLine l = parseScriptLine(line);
    if (!l.error.empty()) return fail(l.error);
    switch (l.op) {
      case ScriptOp::Skip:
        break;
      case ScriptOp::Frames:
        for (long i = 0; i < l.frames; ++i) e.frame();
        break;
      case ScriptOp::Touch:
      case ScriptOp::Tap:
      case ScriptOp::Wheel:
      case ScriptOp::Key:
        deliverInput(e, l);
        break;
      // A recording carries the answers to alerts and the composer too.
      case ScriptOp::AlertDismiss:
        e.record("alert dismiss");
        if (!e.dialogs.dismissAlert()) return fail("no alert is open");
        break;
      case ScriptOp::Alert:
        e.record("alert " + l.text);
        if (!e.dialogs.alertOpen()) return fail("no alert is open");
        if (!e.dialogs.answerAlert(l.id)) return fail("the alert has no button " + l.text);
        break;
      case ScriptOp::Composer:
        e.record("composer " + l.text);
        if (!e.dialogs.answerComposer(l.text)) return fail("no tweet composer is open");
        break;
      case ScriptOp::Dump: {
        std::ofstream out(l.text);
        if (!out) return fail("cannot write " + l.text);
        out << dumpState(e, settings()).dump(1) << "\n";
        break;
      }
      case ScriptOp::Screenshot:
        if (!e.screenshot(l.text)) return fail("cannot write " + l.text);
        break;
      case ScriptOp::Quit:
        return 0;
    }
  }
  if (in.bad()) return fail("cannot read the script any further");
  return 0;
}
}  // namespace

int runScript(Engine& e, const std::filesystem::path& script,
              const std::function<nlohmann::json()>& settings) {
  // A directory opens as a stream that reads nothing, so it would pass for an empty script; a pipe is fine.
  std::error_code ec;
  const auto type = std::filesystem::status(script, ec).type();
  const bool readable =
      type == std::filesystem::file_type::regular || type == std::filesystem::file_type::fifo;
  std::ifstream in;
  if (readable) in.open(script);
  if (!in.is_open()) {
    std::cerr << e.options().appName << ": cannot read script " << script << "\n";
    return 2;
  }
  return runScriptStream(e, in, script, settings);
}

int runScriptText(Engine& e, const std::string& text, const std::filesystem::path& script,
                  const std::function<nlohmann::json()>& settings) {
  std::istringstream in(text);
  return runScriptStream(e, in, script, settings);
}

}  // namespace eng
