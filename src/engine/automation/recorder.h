#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/script.h"
#include "engine/runtime/engine.h"

namespace eng {

// Writes a session's input as headless script lines at their frame numbers, so the file is a script that
// plays the session again. Settings of the run (seed, start scene, ...) go first as "#: NAME VALUE"
// comment lines, which a replay reads back. Each line is flushed at once: a session that dies still
// leaves everything up to its last input.
class Recorder : public InputRecorder {
 public:
  Recorder(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& header);
  bool ok() const { return bool(out_); }
  // From now on a checksum line (dump.h) every `every` frames and at the end: a replay stops at the first
  // frame where the game no longer agrees with the session.
  void checkEvery(Engine& e, std::function<nlohmann::json()> settings, uint64_t every = 60);
  // One input delivered after `frame` frames have run.
  void input(uint64_t frame, const std::string& line) override;
  void frameEnded(uint64_t frame) override;
  // The frames run since the last input, so a replay ends where the session ended.
  void finish(uint64_t frame);

 private:
  void catchUp(uint64_t frame);
  void check(uint64_t frame);
  std::ofstream out_;
  uint64_t written_ = 0;
  Engine* checked_ = nullptr;
  std::function<nlohmann::json()> settings_;
  uint64_t every_ = 0;
  std::optional<uint64_t> lastCheck_;
};

using RecordingHeader = std::vector<std::pair<std::string, std::string>>;

// The "#: NAME VALUE" lines of a recording, in order; empty for a plain script.
RecordingHeader readRecordingHeader(const std::filesystem::path& file);
// The same from a script's text.
RecordingHeader parseRecordingHeader(const std::string& text);
// The value of the first header line of that name, or nullptr.
const std::string* headerValue(const RecordingHeader& h, const std::string& name);

// A session starts from the files it found in the documents directory (the game's saves): a recording
// carries each of them as it was, or says it was missing, so a replay starts where the session started.
void carryFiles(const std::filesystem::path& docs, const std::vector<std::string>& names, RecordingHeader& h);
// Lays the carried files into docs. Refuses (false, with the reason) when docs already holds one of them,
// so a replay never overwrites a player's saves.
bool layCarriedFiles(const std::filesystem::path& docs, const RecordingHeader& h, std::string& why);

}  // namespace eng
