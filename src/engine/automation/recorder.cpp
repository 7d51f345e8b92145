/*
 * Writes a session out as a replayable script, and reads back the header that tells a replay how
 * to start. The constructor writes the header, so files added by carryFiles must be in it before
 * the Recorder is built. After that, inputs and checks go through catchUp, which turns the frames
 * passed since the last line into a "frames" line. For a replay, headerOf collects the header and
 * layCarriedFiles puts its files back before the game starts.
 */
#include "engine/automation/recorder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <version>

#include "engine/automation/dump.h"
#include "engine/automation/script.h"
#include "engine/core/console.h"
#include "engine/core/file_writer.h"
#include "engine/runtime/engine.h"

namespace eng {

Recorder::Recorder(const std::filesystem::path& file,
                   const std::vector<std::pair<std::string, std::string>>& header)
    : out_(file, std::ios::trunc) {
  if (!out_) return;
  out_ << "# A recorded session: play it again with --replay FILE, or --headless --script FILE.\n";
  for (auto& [k, v] : header) out_ << "#: " << k << " " << v << "\n";
  out_.flush();
}

// written_ is the frame the file has reached. With written_ at 10, an input at frame 25 first
// writes "frames 15"; a second input at 25 writes no frames line. The max keeps an earlier frame
// from moving it back.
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

void Recorder::checkEvery(Engine& e, std::function<nlohmann::json()> settings, uint64_t every) {
  checked_ = &e;
  settings_ = std::move(settings);
  every_ = every;
}

void Recorder::check(uint64_t frame) {
  // The frames line must come before the checksum, because a replay compares the checksum when it
  // reads it and its clock must have reached this frame by then.
  catchUp(frame);
  out_ << checkLine(frame, stateCheck(*checked_, settings_())) << "\n";
  out_.flush();
  lastCheck_ = frame;
}

void Recorder::frameEnded(uint64_t frame) {
  // every_ is tested before the modulo, as zero means no periodic checks and would otherwise
  // divide by zero.
  if (out_ && checked_ && every_ && frame % every_ == 0) check(frame);
}

void Recorder::finish(uint64_t frame) {
  if (!out_) return;
  // When the last frame was a periodic one, such as 120 with every_ at 60, its check is already
  // written and is not repeated.
  if (checked_ && lastCheck_ != frame) check(frame);
  catchUp(frame);
  out_.flush();
}

namespace {
// Splits at the first space only, so "#: seed 42" gives seed and 42, while a value may hold spaces
// itself. Other comments and blank lines are passed over.
RecordingHeader headerOf(std::istream& in) {
  RecordingHeader out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("#: ", 0) != 0) {
      if (line.empty() || line[0] == '#') continue;
      break;  // the header ends at the first command
    }
    std::string rest = line.substr(3);
    auto sp = rest.find(' ');
    if (sp == std::string::npos)
      out.emplace_back(rest, "");
    else
      out.emplace_back(rest.substr(0, sp), rest.substr(sp + 1));
  }
  return out;
}
}  // namespace

RecordingHeader readRecordingHeader(const std::filesystem::path& file) {
  std::ifstream in(file);
  return headerOf(in);
}

RecordingHeader parseRecordingHeader(const std::string& text) {
  std::istringstream in(text);
  return headerOf(in);
}

const std::string* headerValue(const RecordingHeader& h, const std::string& name) {
  for (auto& [k, v] : h)
    if (k == name) return &v;
  return nullptr;
}

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::string& in) {
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | uint32_t(uint8_t(in[i + 1])) << 8 | uint8_t(in[i + 2]);
    for (int k = 18; k >= 0; k -= 6) out += kB64[(v >> k) & 63];
  }
  if (size_t rest = in.size() - i) {
    // One or two bytes are left. "M" is 77: its top six bits give 19, T, the low two bits shifted
    // up give 16, Q, and padding makes "TQ==".
    uint32_t v = uint32_t(uint8_t(in[i])) << 16 | (rest == 2 ? uint32_t(uint8_t(in[i + 1])) << 8 : 0);
    out += kB64[(v >> 18) & 63];
    out += kB64[(v >> 12) & 63];
    out += rest == 2 ? kB64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Strict inverse of toBase64. On failure out may hold the groups decoded so far, so callers must
// not use it.
bool fromBase64(const std::string& in, std::string& out) {
  if (in.size() % 4) return false;
  out.clear();
  for (size_t i = 0; i < in.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = in[i + k];
      // strchr also finds the terminating zero of kB64, so a zero byte in the input has to be
      // ruled out first.
      const char* at = c ? std::strchr(kB64, c) : nullptr;
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      // Once a '=' is seen, only another '=' may follow: "TQ=x" is refused.
      if (!at || pad) return false;
      v = v << 6 | uint32_t(at - kB64);
    }
    out += char(v >> 16);
    if (pad < 2) out += char((v >> 8) & 255);
    if (pad < 1) out += char(v & 255);
  }
  return true;
}

// Refuses names that stand for a directory, and those with '/', since an absolute path would
// replace docs altogether in docs / name.
bool goodName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}
}  // namespace

void carryFiles(const std::filesystem::path& docs, const std::vector<std::string>& names,
                RecordingHeader& h) {
  for (auto& name : names) {
    std::ifstream in(docs / name, std::ios::binary);
    if (!in) {
      h.emplace_back("nofile", name);
      continue;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Text as one JSON string, so a settings file stays readable in the recording; anything that is not
    // UTF-8 text (a picture) in base64, so every byte comes back as it was.
    try {
      // dump throws on bytes that are not UTF-8, which selects the base64 form below. It also
      // escapes line breaks, so the content stays on one header line.
      h.emplace_back("file", nlohmann::json{name, bytes.str()}.dump());
    } catch (const nlohmann::json::exception&) {
      h.emplace_back("file64", name + " " + toBase64(bytes.str()));
    }
  }
}

// Works in stages: decode all entries, look for files in the way, then write. A refusal before the
// last stage leaves docs untouched, but a failed write leaves the files already written. Names
// from "nofile" are checked too, since such a file must be absent for the replay to start alike.
bool layCarriedFiles(const std::filesystem::path& docs, const RecordingHeader& h, std::string& why) {
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> names;
  for (auto& [k, v] : h) {
    std::string name, content;
    if (k == "nofile") {
      name = v;
    } else if (k == "file") {
      // Parsing without exceptions yields a discarded value for bad JSON, which the is_array test
      // then catches.
      auto j = nlohmann::json::parse(v, nullptr, false);
      if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) {
        why = "a carried file of the recording cannot be read";
        return false;
      }
      name = j[0], content = j[1];
    } else if (k == "file64") {
      auto sp = v.find(' ');
      name = v.substr(0, sp);
      if (sp == std::string::npos || !fromBase64(v.substr(sp + 1), content)) {
        why = "a carried file of the recording cannot be read";
        return false;
      }
    } else {
      continue;
    }
    if (!goodName(name)) {
      why = "the recording carries a file with a bad name";
      return false;
    }
    if (k != "nofile") files.emplace_back(name, std::move(content));
    names.push_back(name);
  }
  std::error_code ec;
  for (auto& n : names)
    if (std::filesystem::exists(docs / n, ec)) {
      why = (docs / n).string() +
            " exists; a replay starts from the recording's own files in an empty documents "
            "directory";
      return false;
    }
  std::filesystem::create_directories(docs, ec);
  for (auto& [name, content] : files) {
    if (auto failure = replaceFile(docs / name, content)) {
      why = "cannot write " + (docs / name).string() + ": " + *failure;
      return false;
    }
  }
  return true;
}

}  // namespace eng
