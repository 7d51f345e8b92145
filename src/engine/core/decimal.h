#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A decimal number written as text ("26", " 0.25", "+150"); nothing for anything else, infinities included.
std::optional<double> parseDecimal(std::string_view text);

// The shortest text that reads back as exactly the same double (how a recording writes its numbers).
std::string shortestDecimal(double v);

}  // namespace eng
