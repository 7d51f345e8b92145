/*
 * Writes input as a text script, reads such a script back for a windowed replay, and moves a
 * session's document files in and out of the script's header. Recorder turns absolute frame
 * numbers into "frames N" gaps between input lines, and ScriptPlayer turns those gaps back into
 * waits. carryFiles packs files into header entries, readRecordingHeader recovers the entries from
 * a script, and layCarriedFiles unpacks them into a documents directory.
 */
#include "engine/host/recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/console.h"
#include "engine/host/engine.h"

namespace eng {

std::string scriptNumber(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

Recorder::Recorder(const std::filesystem::path& file,
                   const std::vector<std::pair<std::string, std::string>>& header)
    : out_(file, std::ios::trunc) {
  if (!out_) return;
  out_ << "# A recorded session: play it again with --replay FILE, or --headless --script FILE.\n";
  for (auto& [k, v] : header) out_ << "#: " << k << " " << v << "\n";
  out_.flush();
}

// Writes only the gap since the last written frame: inputs at frames 120, 120 and 150 give "frames
// 120", nothing, then "frames 30". The max keeps written_ from moving back when a smaller frame
// comes in.
void Recorder::catchUp(uint64_t frame) {
  if (frame > written_) out_ << "frames " << (frame - written_) << "\n";
  written_ = std::max(written_, frame);
}

void Recorder::input(uint64_t frame, const std::string& line) {
  if (!out_) return;
  catchUp(frame);
  out_ << line << "\n";
  out_.flush();
}

void Recorder::finish(uint64_t frame) {
  if (!out_) return;
  catchUp(frame);
  out_.flush();
}

RecordingHeader readRecordingHeader(const std::filesystem::path& file) {
  RecordingHeader out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#: ", 0) != 0) {
      if (line.empty() || line[0] == '#') continue;
      break;  // the header ends at the first command
    }
    std::string rest = line.substr(3);
    // Only the first space splits, so a value may hold spaces itself, as the JSON of a carried
    // file can.
    auto sp = rest.find(' ');
    if (sp == std::string::npos)
      out.emplace_back(rest, "");
    else
      out.emplace_back(rest.substr(0, sp), rest.substr(sp + 1));
  }
  return out;
}

// Returns the first entry of that name, as a pointer into h that holds only while h is not
// changed.
const std::string* headerValue(const RecordingHeader& h, const std::string& name) {
  for (auto& [k, v] : h)
    if (k == name) return &v;
  return nullptr;
}

void carryFiles(const std::filesystem::path& docs, const std::vector<std::string>& names,
                RecordingHeader& h) {
  for (auto& name : names) {
    std::ifstream in(docs / name, std::ios::binary);
    if (!in) {
      // A file that cannot be opened is noted by name, so that layCarriedFiles refuses a directory
      // where it exists.
      h.emplace_back("nofile", name);
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    // One line of JSON: a name and the content as a string, whatever bytes it holds.
    nlohmann::json j = {name, text.str()};
    // dump escapes line breaks inside the content, which keeps the entry on the single line that
    // readRecordingHeader reads.
    h.emplace_back("file", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

bool layCarriedFiles(const std::filesystem::path& docs, const RecordingHeader& h, std::string& why) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> names;
  for (auto& [k, v] : h) {
    if (k == "nofile") names.push_back(v);
    if (k != "file") continue;
    // With exceptions off, bad JSON gives a discarded value, which fails the is_array test.
    auto j = nlohmann::json::parse(v, nullptr, false);
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
      why = "a carried file of the recording cannot be read";
      return false;
    }
    std::string name = j[0];
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
      why = "the recording carries a file with a bad name";
      return false;
    }
    files.emplace_back(name, j[1].get<std::string>());
    names.push_back(name);
  }
  std::error_code ec;
  // Runs before the first write, so a name already present leaves the directory as it was.
  for (auto& n : names)
    if (std::filesystem::exists(docs / n, ec)) {
      why = (docs / n).string() +
            " exists; a replay starts from the recording's own files in an empty documents "
            "directory";
      return false;
    }
  std::filesystem::create_directories(docs, ec);
  for (auto& [name, content] : files) {
    std::ofstream out(docs / name, std::ios::binary);
    out << content;
    // Flushing here brings a write error out while it can still be reported; the destructor would
    // drop it.
    if (!out.flush()) {
      why = "cannot write " + (docs / name).string();
      return false;
    }
  }
  return true;
}

// Command names are checked here, arguments are not. On an unknown name error_ is set and reading
// stops.
ScriptPlayer::ScriptPlayer(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    error_ = "cannot read " + file.string();
    return;
  }
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    if (auto h = text.find('#'); h != std::string::npos) text.resize(h);
    std::istringstream ss(text);
    std::string cmd;
    if (!(ss >> cmd)) continue;
    static const char* known[] = {"frames", "wait",  "touch",    "tap", "wheel",
                                  "key",    "alert", "composer", "quit"};
    if (std::find(std::begin(known), std::end(known), cmd) == std::end(known)) {
      if (cmd == "dump" || cmd == "screenshot") continue;  // only for the headless host
      error_ = file.string() + ":" + std::to_string(n) + ": a window replay cannot run " + cmd;
      return;
    }
    lines_.push_back({n, text});
  }
}

// Delivers commands until one sets a wait or the script ends, then uses up one frame of the wait.
// For touch, frames 2, touch, the first call sends the first touch and returns true, the second
// returns true, and the third sends the last touch and returns false.
bool ScriptPlayer::beforeFrame(Engine& e) {
  while (wait_ == 0 && next_ < lines_.size()) {
    std::istringstream ss(lines_[next_++].text);
    std::string cmd;
    ss >> cmd;
    if (cmd == "frames" || cmd == "wait") {
      double n = 0;
      ss >> n;
      if (!std::isfinite(n) || n < 0) n = 0;
      // Waits round up to whole frames; the 1e-9 keeps a quotient such as 3.0000000001 at 3
      // instead of 4.
      wait_ = cmd == "frames" ? uint64_t(n) : uint64_t(std::ceil(n / kFrameMs - 1e-9));
    } else if (cmd == "touch" || cmd == "tap") {
      std::string ph = "tap";
      if (cmd == "touch") ss >> ph;
      double x = 0, y = 0;
      int id = 1;
      ss >> x >> y >> id;
      if (cmd == "tap") {
        e.touch(TouchPhase::Began, x, y, 1);
        e.touch(TouchPhase::Ended, x, y, 1);
      } else {
        TouchPhase p = ph == "began"   ? TouchPhase::Began
                       : ph == "moved" ? TouchPhase::Moved
                       : ph == "ended" ? TouchPhase::Ended
                                       : TouchPhase::Cancelled;
        e.touch(p, x, y, id);
      }
    } else if (cmd == "wheel") {
      double x = 0, y = 0, dy = 0, dx = 0;
      ss >> x >> y >> dy >> dx;
      e.wheel(x, y, dx, dy);
    } else if (cmd == "key") {
      std::string state, name;
      ss >> state >> name;
      e.key(name, state == "down");
    } else if (cmd == "alert") {
      std::string what;
      ss >> what;
      if (what == "dismiss")
        e.dialogs.dismissAlert();
      else
        e.dialogs.answerAlert(std::atoi(what.c_str()));
    } else if (cmd == "composer") {
      std::string result;
      ss >> result;
      e.dialogs.answerComposer(result);
    } else if (cmd == "quit") {
      next_ = lines_.size();
    }
  }
  if (wait_ == 0) return false;
  --wait_;
  return true;
}

}  // namespace eng
