#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// A number as a script writes it: the shortest text that reads back as exactly the same double.
std::string scriptNumber(double v);

// Writes a session's input as headless script lines at their frame numbers, so the file is a script that
// plays the session again. Settings of the run (seed, start scene, ...) go first as "#: NAME VALUE"
// comment lines, which a replay reads back. Each line is flushed at once: a session that dies still
// leaves everything up to its last input.
class Recorder {
 public:
  Recorder(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& header);
  bool ok() const { return bool(out_); }
  // One input delivered after `frame` frames have run.
  void input(uint64_t frame, const std::string& line);
  // The frames run since the last input, so a replay ends where the session ended.
  void finish(uint64_t frame);

 private:
  void catchUp(uint64_t frame);
  std::ofstream out_;
  uint64_t written_ = 0;
};

// The "#: NAME VALUE" lines of a recording, in order; empty for a plain script.
std::vector<std::pair<std::string, std::string>> readRecordingHeader(const std::filesystem::path& file);

}  // namespace eng
