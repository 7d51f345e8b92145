#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The game's console lines: one each on standard output, a contract scripts and tests read. Tests may
// tap the stream. The engine's own diagnostics go to standard error instead (engine/core/log.h).
void consoleLine(std::string_view line);

// Installs an extra listener for console lines (nullptr removes it); returns the previous one.
using ConsoleTap = std::function<void(const std::string&)>;
ConsoleTap setConsoleTap(ConsoleTap tap);

}  // namespace eng
