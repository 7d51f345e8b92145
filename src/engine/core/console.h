#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Diagnostics are single lines on standard output. Tests may tap the stream.
void consoleLine(std::string_view line);

// Installs an extra listener for console lines (nullptr removes it); returns the previous one.
using ConsoleTap = std::function<void(const std::string&)>;
ConsoleTap setConsoleTap(ConsoleTap tap);

}  // namespace eng
