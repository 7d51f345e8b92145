#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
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
  // One input delivered after `frame` frames have run.
  void input(uint64_t frame, const std::string& line) override;
  // The frames run since the last input, so a replay ends where the session ended.
  void finish(uint64_t frame);

 private:
  void catchUp(uint64_t frame);
  std::ofstream out_;
  uint64_t written_ = 0;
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

class Engine;

// Plays a script in a window at normal speed: before each frame it delivers the lines due then.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(const std::filesystem::path& file);
  // From a script already read; name is for messages.
  ScriptPlayer(const std::string& text, const std::string& name);
  // Empty when the script could be read and every line is one the player knows.
  const std::string& error() const { return error_; }
  // Delivers what is due before the next frame; false once the script has nothing more.
  bool beforeFrame(Engine& e);

 private:
  void parse(std::istream& in, const std::string& name);
  std::vector<ScriptLine> lines_;
  size_t next_ = 0;
  uint64_t wait_ = 0;
  std::string error_;
};

}  // namespace eng
