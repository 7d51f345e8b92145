/*
 * Turns what the settings record holds into numbers and picture names the game can use, without
 * changing the record. The number readers end in the readNumber that takes a range, which falls
 * back on the default table when the stored value is no use; readInt narrows the range first and
 * rounds down afterwards. Values not used as they stand go through report, which shares one map of
 * past reports behind a mutex.
 */
#include "settings/checked.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/core/console.h"
#include "settings/defaults.h"

namespace skarvel::settings {

namespace {

// The last value reported for each key: a value read every frame prints its line once, not every frame.
std::mutex reportedMutex;
std::map<std::string, std::string, std::less<>> reported;

// Invalid UTF-8 is replaced because dump would otherwise throw on it. Text is cut after 40 bytes,
// so report takes two long values with the same beginning for one.
std::string shown(const Record::Json* v) {
  if (v == nullptr) return "nothing";
  std::string text = v->dump(-1, ' ', false, Record::Json::error_handler_t::replace);
  if (text.size() > 40) text = text.substr(0, 40) + "...";
  return text;
}

void report(std::string_view key, const Record::Json* v, const std::string& used) {
  std::string value = shown(v);
  {
    // The lock ends with this block, before the console line is printed. Just the last value is
    // remembered, so a key going from A to B and back to A prints three times.
    std::lock_guard<std::mutex> lock(reportedMutex);
    auto it = reported.find(key);
    if (it != reported.end() && it->second == value) return;
    reported.insert_or_assign(std::string(key), value);
  }
  eng::consoleLine("Setting " + std::string(key) + " holds " + value + "; using " + used);
}

std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Gives 0 for an unknown key and for defaults that are plain text, images or flags; FuelTime's
// text "150" gives 150.
double defaultNumber(std::string_view key) {
  const DefaultEntry* e = findDefault(key);
  if (e == nullptr) return 0;
  if (e->kind == Kind::Number) return e->number;
  if (e->kind == Kind::NumericString) return parseDecimal(e->text).value_or(0);
  return 0;
}

}  // namespace

void forgetReportedReads() {
  std::lock_guard<std::mutex> lock(reportedMutex);
  reported.clear();
}

// Example: JetHeaviness has the range 18 to 26 and a numeric-string default, so a stored "30" is
// read as 30, clamped to 26 and reported. The range needs lo <= hi, as std::clamp demands.
double readNumber(const Record& record, std::string_view key, Range range, std::optional<double> fallback) {
  const Record::Json* v = record.find(key);
  const DefaultEntry* entry = findDefault(key);
  // Keys the game keeps as numbers take only numbers; decimal text counts only where the record holds text.
  const bool textToo = entry == nullptr || entry->kind == Kind::NumericString;
  std::optional<double> got = textToo ? record.quantity(key) : record.number(key);

  // The finite test must come before the clamp: NaN compares false with both bounds and would pass
  // through unchanged.
  if (got && std::isfinite(*got)) {
    const double clamped = std::clamp(*got, range.lo, range.hi);
    if (clamped != *got) report(key, v, numberText(clamped));
    return clamped;
  }
  const double use = std::clamp(fallback.value_or(defaultNumber(key)), range.lo, range.hi);
  // A key the file lacks is no fault of its content; the reader just goes on with the default.
  if (v != nullptr) report(key, v, numberText(use));
  return use;
}

Range usableRange(std::string_view key) {
  struct Rule {
    std::string_view prefix;
    Range range;
  };
  static constexpr Rule kRules[] = {
      {"ColorR", kColourRange},
      {"ColorG", kColourRange},
      {"ColorB", kColourRange},
      {"Color_C_", kColourRange},
      {"JetHeaviness", {18, 26}},
      {"JetScale", {0.1, 4}},
      {"objectSpeed", {0, 100}},
      {"sceneSpeed", {0, 100}},
      {"FuelTime", {1, 3600000}},
      {"ShieldTime", {1, 3600000}},
      {"TwoBulletQuantity", {0, 1000000}},
      {"HighScoreWorld", {0, 1000000000}},
      {"Coin", {0, 1e15}},
  };
  // The first matching prefix wins. No prefix here begins another, so their order is free for now,
  // but a new key that starts with one of them, such as "Coin", takes on its range.
  for (const Rule& r : kRules)
    if (key.starts_with(r.prefix)) return r.range;
  return {-1e300, 1e300};
}

double readNumber(const Record& record, std::string_view key) {
  return readNumber(record, key, usableRange(key));
}

int readInt(const Record& record, std::string_view key) { return readInt(record, key, usableRange(key)); }

int readInt(const Record& record, std::string_view key, Range range, std::optional<double> fallback) {
  // The ends move inward to whole numbers so that rounding down cannot leave the range: 0.5 to 3.7
  // becomes 1 to 3, and a stored 0.2 gives 1, where clamping to 0.5 would round to 0. The range
  // must therefore contain a whole number.
  const Range r{std::max(std::ceil(range.lo), kIntRange.lo), std::min(std::floor(range.hi), kIntRange.hi)};
  return static_cast<int>(std::floor(readNumber(record, key, r, fallback)));
}

bool isPlainFileName(std::string_view name) {
  // The explicit length 3 keeps the NUL in the search set; without it the view would end there.
  // Two dots are refused anywhere, so "a..png" fails as well.
  return !name.empty() && name.size() <= 255 &&
         name.find_first_of(std::string_view("/\\\0", 3)) == name.npos && name.find("..") == name.npos;
}

std::string readPictureName(const Record& record, std::string_view key,
                            std::optional<std::string_view> fallback,
                            const std::function<bool(const std::string&)>& isPicture) {
  const Record::Json* v = record.find(key);
  // is_string has to come first, since get_ref throws on another kind. An empty isPicture skips
  // that test.
  if (v != nullptr && v->is_string() && isPlainFileName(v->get_ref<const std::string&>()) &&
      (!isPicture || isPicture(v->get_ref<const std::string&>())))
    return v->get<std::string>();
  std::string use;
  // The replacement is not put through the tests above. It is empty when the key has no default or
  // its default is a number or flag.
  if (fallback) {
    use = std::string(*fallback);
  } else if (const DefaultEntry* e = findDefault(key)) {
    use = std::string(e->text);
  }
  if (v != nullptr) report(key, v, use.empty() ? "no picture" : use);
  return use;
}

}  // namespace skarvel::settings
