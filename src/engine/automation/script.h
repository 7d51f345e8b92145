#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/display_object.h"

namespace eng {

class Engine;

// The most frames one script line may ask for: about 414 days of play, and within int.
inline constexpr double kMaxScriptFrames = 2147483647.0;

enum class ScriptOp {
  Skip,
  Frames,
  Touch,
  Tap,
  Wheel,
  Alert,
  AlertDismiss,
  Composer,
  Dump,
  Screenshot,
  Quit,
  Key,
  Check
};

// One line of a headless script, read but not yet run (see docs/automation.md).
struct ScriptLine {
  ScriptOp op = ScriptOp::Skip;  // Skip: blank or comment
  long frames = 0;               // Frames; wait is turned into whole frames; Check: the frame
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0, dy = 0;
  double dx = 0;      // Wheel: a sideways turn
  bool down = false;  // Key: down or up
  int id = 1;         // Touch: the finger; Alert: the button, 0 when the text names none
  std::string text;   // Alert: the button as written; Composer: the result; Dump, Screenshot: the file;
                      // Key: the key's name; Check: the scene
  uint64_t tree = 0, settings = 0;  // Check: the hashes of the shown tree and of the settings record
  std::string error;                // not empty: the line is bad, and says why
};

ScriptLine parseScriptLine(std::string_view line);

// Hands a touch, tap, wheel or key line to the engine as the player's input; any other line does nothing.
// A script run and a replay in a window deliver input the same way through here.
void deliverInput(Engine& e, const ScriptLine& l);

}  // namespace eng
