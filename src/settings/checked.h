#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/record.h"

namespace skarvel::settings {

// The span of values a reader can use, both ends included.
struct Range {
  double lo;
  double hi;
};

// Every number the game computes with comes from the record through here. The value under key (a JSON
// number; for numeric-string keys also its decimal text) is used when it is finite, clamped into range.
// A missing key, another kind or a non-finite value gives fallback, or when none is given the key's
// default record value (clamped too). A value not used as it stands prints one console line naming the
// key. The record is never changed: what the file holds stays until the player changes that key.
double readNumber(const Record& record, std::string_view key, Range range,
                  std::optional<double> fallback = std::nullopt);

// The same, rounded down to a whole number. The range must lie within int, so the conversion is defined.
int readInt(const Record& record, std::string_view key, Range range,
            std::optional<double> fallback = std::nullopt);

inline constexpr Range kIntRange{-2147483648.0, 2147483647.0};
inline constexpr Range kColourRange{0, 255};

// What the game can use of each number it reads: colours 0 to 255; the jet's radius within the upgrade
// shop's levels (the fly force lifts those, and Box2D needs a circle of some size); speeds, timer periods,
// rocket counts, scores and coins wide enough for anything the game writes, and small enough that sums
// and whole-number conversions stay exact and defined. Keys it has no rule for may be anything finite.
Range usableRange(std::string_view key);

// The two reads above with the key's own range.
double readNumber(const Record& record, std::string_view key);
int readInt(const Record& record, std::string_view key);

// Lets the next start report again what an earlier one did; the store's bootstrap calls it.
void forgetReportedReads();

// A bare file name: not empty, no directory separator, no "..", no NUL, at most 255 bytes.
bool isPlainFileName(std::string_view name);

// A picture's file name from the record; anything but a plain file name (a path, "..", another kind), or
// a name isPicture says no to, gives fallback, or the key's default, with one console line naming the key.
std::string readPictureName(const Record& record, std::string_view key,
                            std::optional<std::string_view> fallback = std::nullopt,
                            const std::function<bool(const std::string&)>& isPicture = {});

}  // namespace skarvel::settings
