#pragma once
#include <optional>
#include <string_view>

namespace eng {

// A decimal number written as text ("26", " 0.25", "+150"); nothing for anything else, infinities included.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace eng
