/*
 * Runs a text script against the engine with no pacing, and describes the engine's state as JSON.
 * runScript reads one line at a time and carries it out at once: frames run only on the frames and
 * wait commands, while input, dialog and file commands act between them. The first line that fails
 * ends the run with code 2; quit or the end of the file gives 0. dumpState gathers the objects
 * through objectJson, and a dump command writes its result to a file.
 */
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/host/engine.h"
#include "engine/host/run_loop.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {

nlohmann::json objectJson(const DisplayObject& o) {
  nlohmann::json j;
  j["kind"] = kindName(o.kind());
  if (o.kind() == Kind::Image) j["image"] = static_cast<const Image&>(o).file();
  if (o.kind() == Kind::Sprite) j["image"] = static_cast<const Sprite&>(o).file();
  if (o.kind() == Kind::Text) j["text"] = static_cast<const Text&>(o).text();
  if (o.body()) j["tag"] = o.myName;
  if (!o.name.empty()) j["name"] = o.name;
  Vec2 c = o.screenCentre();
  // Keeps three decimals: 1.23456 becomes 1235 / 1000, that is 1.235.
  auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
  j["x"] = round3(c.x);
  j["y"] = round3(c.y);
  j["width"] = round3(o.width());
  j["height"] = round3(o.height());
  j["xScale"] = round3(o.xScale());
  j["yScale"] = round3(o.yScale());
  j["rotation"] = round3(o.rotation());
  j["alpha"] = round3(o.alpha());
  j["visible"] = o.shown();
  if (o.kind() == Kind::Sprite) {
    auto& s = static_cast<const Sprite&>(o);
    j["sequence"] = s.sequence();
    j["frame"] = s.frame();
    j["playing"] = s.isPlaying();
  }
  // Alpha is left out of the colour, so a transparent fill reads the same here as an opaque one.
  auto rgb = [](Color c) { return nlohmann::json::array({c.r, c.g, c.b}); };
  if (o.kind() == Kind::Rect || o.kind() == Kind::RoundRect)
    j["fill"] = rgb(static_cast<const Rect&>(o).fill);
  if (o.kind() == Kind::Circle) j["fill"] = rgb(static_cast<const Circle&>(o).fill);
  if (o.kind() == Kind::Text) j["fill"] = rgb(static_cast<const Text&>(o).fill);
  if (o.kind() == Kind::Line) j["fill"] = rgb(static_cast<const Line&>(o).color);
  if (o.body()) j["body"] = o.body()->isDynamic() ? "dynamic" : "static";
  return j;
}

// On an unknown word p is not written, so the caller must not use it; runScript stops with an
// error instead.
bool parsePhase(const std::string& s, TouchPhase& p) {
  if (s == "began")
    p = TouchPhase::Began;
  else if (s == "moved")
    p = TouchPhase::Moved;
  else if (s == "ended")
    p = TouchPhase::Ended;
  else if (s == "cancelled")
    p = TouchPhase::Cancelled;
  else
    return false;
  return true;
}

}  // namespace

nlohmann::json dumpState(Engine& e, const nlohmann::json& settings) {
  nlohmann::json objects = nlohmann::json::array();
  forEachObject(*e.stage, [&](DisplayObject& o) {
    // The walk hands over the stage too; it is the root, not an entry of the list.
    if (&o == e.stage.get()) return;
    objects.push_back(objectJson(o));
  });
  nlohmann::json frames = nlohmann::json::array();
  if (auto* s = e.scenes.current())
    for (auto& n : s->frames.names()) frames.push_back(n);
  return {{"scene", e.scenes.currentName()},
          {"frame", e.clock.frame()},
          {"time_ms", e.clock.nowMs()},
          {"alert", e.dialogs.alertJson()},
          {"composer", e.dialogs.composerOpen()},
          {"frameHandlers", frames},
          {"objects", objects},
          {"settings", settings},
          {"platform", e.log.toJson()}};
}

int runScript(Engine& e, const std::filesystem::path& script,
              const std::function<nlohmann::json()>& settings) {
  std::ifstream in(script);
  if (!in) {
    std::cerr << e.options().appName << ": cannot read script " << script << "\n";
    return 2;
  }
  std::string line;
  int lineNo = 0;
  // Holds lineNo by reference, so a message names the line being run at that moment. It returns
  // the exit code so that a failing command can end the run in one statement.
  auto fail = [&](const std::string& why) {
    std::cerr << e.options().appName << ": " << script.string() << ":" << lineNo << ": " << why << "\n";
    return 2;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // This also empties the header lines of a recording, which are then skipped as blank.
    if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
    std::istringstream ss(line);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    if (cmd == "frames" || cmd == "wait") {
      double n;
      if (!(ss >> n) || n < 0) return fail(cmd + " needs a number");
      // A fraction of a frame is cut off for frames but rounded up for wait: frames 2.7 runs 2.
      // The 1e-9 absorbs division error, as in ScriptPlayer.
      long count = cmd == "frames" ? long(n) : long(std::ceil(n / kFrameMs - 1e-9));
      for (long i = 0; i < count; ++i) e.frame();
    } else if (cmd == "touch") {
      std::string ph;
      double x, y;
      int id = 1;
      TouchPhase p;
      if (!(ss >> ph >> x >> y) || !parsePhase(ph, p)) return fail("touch PHASE X Y [ID]");
      // Read after the check because it is optional: with nothing left on the line id stays 1.
      ss >> id;
      e.touch(p, x, y, id);
    } else if (cmd == "tap") {
      double x, y;
      if (!(ss >> x >> y)) return fail("tap X Y");
      e.touch(TouchPhase::Began, x, y, 1);
      e.touch(TouchPhase::Ended, x, y, 1);
    } else if (cmd == "wheel") {
      double x, y, dy;
      if (!(ss >> x >> y >> dy)) return fail("wheel X Y STEPS");
      e.wheel(x, y, 0, dy);
    } else if (cmd == "alert") {
      std::string what;
      if (!(ss >> what)) return fail("alert N | alert dismiss");
      if (what == "dismiss") {
        if (!e.dialogs.dismissAlert()) return fail("no alert is open");
      } else {
        int n = std::atoi(what.c_str());
        // Asked first so that a missing alert and a wrong button number give different messages.
        // Text that is not a number reaches answerAlert as 0.
        if (!e.dialogs.alertOpen()) return fail("no alert is open");
        if (!e.dialogs.answerAlert(n)) return fail("the alert has no button " + what);
      }
    } else if (cmd == "composer") {
      std::string result;
      if (!(ss >> result)) return fail("composer RESULT");
      if (!e.dialogs.answerComposer(result)) return fail("no tweet composer is open");
    } else if (cmd == "dump") {
      std::string file;
      if (!(ss >> file)) return fail("dump FILE");
      std::ofstream out(file);
      if (!out) return fail("cannot write " + file);
      // settings is called anew for each dump, so the file shows them as they are then.
      out << dumpState(e, settings()).dump(1) << "\n";
    } else if (cmd == "screenshot") {
      std::string file;
      if (!(ss >> file)) return fail("screenshot FILE");
      if (!e.screenshot(file)) return fail("cannot write " + file);
    } else if (cmd == "quit") {
      return 0;
    } else {
      return fail("unknown command " + cmd);
    }
  }
  return 0;
}

}  // namespace eng
