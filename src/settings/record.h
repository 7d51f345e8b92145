#pragma once
#include <concepts>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace skarvel::settings {

// Decimal text as the game writes it ("26", "0.25", " 150 "); nullopt for anything else.
std::optional<double> parseDecimal(std::string_view text);

// The settings record: an ordered map of key to JSON value. A key that is not there stays
// missing: nothing fills it in, and no exact test matches it.
class Record {
 public:
  using Json = nlohmann::ordered_json;

  Record() = default;

  // A record holding the object as it is; nullopt unless json is an object.
  static std::optional<Record> fromJson(Json json);

  // Parses JSON text in time linear in its size (the library's ordered objects look every key up one by
  // one); a duplicate key keeps its first place and its last value. A discarded value when it is no JSON.
  static Json parse(std::string_view text);

  bool has(std::string_view key) const;
  std::size_t size() const { return values_.size(); }

  // Typed reads: nullopt when the key is missing or holds another kind.
  std::optional<double> number(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;
  double numberOr(std::string_view key, double fallback) const;
  std::string stringOr(std::string_view key, std::string_view fallback) const;

  // For numeric strings used as a quantity: the number the text spells, or a JSON number as is.
  std::optional<double> quantity(std::string_view key) const;
  double quantityOr(std::string_view key, double fallback) const;

  // Exact tests; a missing key or a value of another kind matches none of them.
  bool isTrue(std::string_view key) const;
  bool isFalse(std::string_view key) const;
  bool equals(std::string_view key, std::string_view text) const;

  // Whole numbers are stored as JSON integers, so the file holds 1000 and not 1000.0.
  void set(std::string_view key, double value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) void set(std::string_view key, T value) {
    set(key, static_cast<double>(value));
  }
  void set(std::string_view key, std::string_view value);
  void set(std::string_view key, const char* value) { set(key, std::string_view(value)); }
  void set(std::string_view key, bool value);

  // The raw value, for kinds the game does not write itself; nullptr when missing.
  const Json* find(std::string_view key) const;
  const Json& json() const { return values_; }

  friend bool operator==(const Record& a, const Record& b) { return a.values_ == b.values_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Key to place in values_, so reads and writes stay constant-time however many keys a file brings.
  using Index = std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>>;

  Json& slot(std::string_view key);

  Json values_ = Json::object();
  Index index_;
};

}  // namespace skarvel::settings
