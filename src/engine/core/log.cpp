/*
 * Formats diagnostics onto standard error and passes the bare text to an optional tap. The name,
 * threshold and tap share one state, built on first use; a line below the threshold reaches
 * neither output.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng {

namespace {
struct LogState {
  std::string name = "engine";
  LogLevel lowest = LogLevel::Info;
  LogTap tap;
};
LogState& state() {
  static LogState s;
  return s;
}
const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void logLine(LogLevel level, std::string_view text) {
  auto& s = state();
  if (level < s.lowest) return;
  // The precision bounds the read, since a string_view need not end in a null byte.
  std::fprintf(stderr, "%s: %s: %.*s\n", s.name.c_str(), levelName(level), int(text.size()), text.data());
  if (s.tap) s.tap(level, std::string(text));
}

void setLogName(std::string name) { state().name = std::move(name); }
void setLogLevel(LogLevel lowest) { state().lowest = lowest; }

LogTap setLogTap(LogTap t) {
  LogTap old = std::move(state().tap);
  state().tap = std::move(t);
  return old;
}

}  // namespace eng
