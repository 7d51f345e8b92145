/*
 * Parses one line of script text into a ScriptLine without touching the engine. Checksum lines are
 * recognised first, because they begin with the comment sign; then comments are cut off and the
 * first word picks the command. A failure sets error and leaves op at Skip, so callers must look
 * at error before op or a bad line passes for a blank one.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/automation/script.h"
#include "engine/time/clock.h"

namespace eng {

namespace {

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

// Nothing but white space left on the line.
bool atEnd(std::istringstream& ss) {
  // Tests eof() rather than the stream's success, because the read before may already have hit the
  // end of the line, and skipping blanks then fails.
  ss >> std::ws;
  return ss.eof();
}

// The whole word must be hex digits that fit 64 bits: "00ff" gives 255, while "0xff" stops at the
// x and is refused.
bool hex(const std::string& s, uint64_t& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

ScriptLine parseScriptLine(std::string_view text) {
  ScriptLine l;
  std::string line(text);
  // A recording's checksum, a comment to anything that does not check: "#= frame N scene S tree H settings
  // H".
  if (auto at = line.find_first_not_of(" \t"); at != std::string::npos && line.compare(at, 2, "#=") == 0) {
    std::istringstream ss(line.substr(at + 2));
    std::string f, sc, fp, st, tree, settings;
    if (!(ss >> f >> l.frames >> sc >> l.text >> fp >> tree >> st >> settings) || f != "frame" ||
        sc != "scene" || fp != "tree" || st != "settings" || !atEnd(ss) || l.frames < 0 ||
        !hex(tree, l.tree) || !hex(settings, l.settings)) {
      l.error = "a checksum line reads #= frame N scene NAME tree HEX settings HEX";
      return l;
    }
    l.op = ScriptOp::Check;
    return l;
  }
  // A '#' anywhere starts a comment, even within a word such as a file name.
  if (auto h = line.find('#'); h != std::string::npos) line.resize(h);
  std::istringstream ss(line);
  std::string cmd;
  if (!(ss >> cmd)) return l;
  auto bad = [&](std::string why) {
    l.error = std::move(why);
    return l;
  };
  if (cmd == "frames" || cmd == "wait") {
    // A count past what a long holds would convert to garbage, and 1e23 frames would never end.
    const double most = cmd == "frames" ? kMaxScriptFrames : kMaxScriptFrames * kFrameMs;
    double n;
    if (!(ss >> n) || !atEnd(ss) || !std::isfinite(n) || n < 0 || n > most) {
      char limit[32];
      std::snprintf(limit, sizeof limit, "%.0f", most);
      return bad(cmd + " needs a number from 0 to " + limit);
    }
    l.op = ScriptOp::Frames;
    // frames drops a fraction, so 2.7 runs 2 frames. wait rounds up, so time worth 2.5 frames
    // takes 3. The small subtraction absorbs division error: a quotient of 3.0000000001 stays 3
    // instead of becoming 4.
    l.frames = cmd == "frames" ? long(n) : long(std::ceil(n / kFrameMs - 1e-9));
  } else if (cmd == "touch") {
    std::string ph;
    // The ID may be left out, which keeps the default finger 1; if anything follows Y, it must be
    // one whole number and nothing more.
    if (!(ss >> ph >> l.x >> l.y) || !parsePhase(ph, l.phase) || !(atEnd(ss) || (ss >> l.id && atEnd(ss))))
      return bad("touch PHASE X Y [ID]");
    l.op = ScriptOp::Touch;
  } else if (cmd == "tap") {
    if (!(ss >> l.x >> l.y)) return bad("tap X Y");
    l.op = ScriptOp::Tap;
  } else if (cmd == "wheel") {
    if (!(ss >> l.x >> l.y >> l.dy) || !(atEnd(ss) || (ss >> l.dx && atEnd(ss))))
      return bad("wheel X Y STEPS [DX]");
    l.op = ScriptOp::Wheel;
  } else if (cmd == "alert") {
    if (!(ss >> l.text)) return bad("alert N | alert dismiss");
    if (l.text == "dismiss") {
      l.op = ScriptOp::AlertDismiss;
    } else {
      l.op = ScriptOp::Alert;
      auto [end, ec] = std::from_chars(l.text.data(), l.text.data() + l.text.size(), l.id);
      // The answer may be a button's number or its label. "2" gives id 2, but "OK" would leave the
      // default 1 and "2nd" would leave 2, so both are reset to 0 and the label stays in text.
      if (ec != std::errc() || end != l.text.data() + l.text.size()) l.id = 0;
    }
  } else if (cmd == "composer") {
    if (!(ss >> l.text)) return bad("composer RESULT");
    l.op = ScriptOp::Composer;
  } else if (cmd == "dump") {
    if (!(ss >> l.text)) return bad("dump FILE");
    l.op = ScriptOp::Dump;
  } else if (cmd == "screenshot") {
    if (!(ss >> l.text)) return bad("screenshot FILE");
    l.op = ScriptOp::Screenshot;
  }
  // Desktop input: keys and pad buttons by name.
  else if (cmd == "key") {
    std::string state;
    if (!(ss >> state >> l.text) || (state != "down" && state != "up") || !atEnd(ss))
      return bad("key down|up NAME");
    l.down = state == "down";
    l.op = ScriptOp::Key;
  }
  // End of desktop input.
  else if (cmd == "quit") {
    l.op = ScriptOp::Quit;
  } else {
    return bad("unknown command " + cmd);
  }
  return l;
}

}  // namespace eng
