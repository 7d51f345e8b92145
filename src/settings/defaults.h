#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "settings/record.h"

namespace skarvel::settings {

enum class Kind {
  Number,
  String,
  NumericString,  // decimal text such as "150": compared as text, converted only where used as a quantity
  LockedImage,    // tile file name; "plane_2L.png" locked, "plane_2.png" unlocked
  Boolean,
};

struct DefaultEntry {
  std::string_view key;
  Kind kind;
  double number = 0;      // Number
  std::string_view text;  // String, NumericString, LockedImage
  bool flag = false;      // Boolean
};

inline constexpr std::size_t kDefaultKeyCount = 92;

// The default record, in the order it is built and written.
const std::array<DefaultEntry, kDefaultKeyCount>& defaultEntries();

// The entry for key, or nullptr when the default record has no such key.
const DefaultEntry* findDefault(std::string_view key);

Record defaultRecord();

}  // namespace skarvel::settings
