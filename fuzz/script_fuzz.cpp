// Headless script lines: whatever the text, a line is either refused with a reason or read into values
// the engine can run.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/automation/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const eng::ScriptLine l = eng::parseScriptLine(text.substr(0, end));
    text = end == text.npos ? std::string_view() : text.substr(end + 1);
    if (!l.error.empty()) continue;
    if (l.op == eng::ScriptOp::Frames && (l.frames < 0 || l.frames > long(eng::kMaxScriptFrames) + 1))
      std::abort();
    if ((l.op == eng::ScriptOp::Touch || l.op == eng::ScriptOp::Tap || l.op == eng::ScriptOp::Wheel) &&
        !(std::isfinite(l.x) && std::isfinite(l.y) && std::isfinite(l.dy)))
      std::abort();
  }
  return 0;
}
