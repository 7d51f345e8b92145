#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The engine's own diagnostics (a missing picture, no sound device, a refused link): one line each on
// standard error, as "<name>: <level>: <text>". The game's console lines stay on standard output
// (consoleLine); scripts and tests read those, never these.
enum class LogLevel { Info, Warning, Error };
void logLine(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { logLine(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logLine(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logLine(LogLevel::Error, text); }

// The name in front of each line; the engine sets it from its options.
void setLogName(std::string name);
// Lines below this level are dropped (default: all are written).
void setLogLevel(LogLevel lowest);

// Installs an extra listener (nullptr removes it); returns the previous one.
using LogTap = std::function<void(LogLevel, const std::string&)>;
LogTap setLogTap(LogTap tap);

}  // namespace eng
