#include "settings/record.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/core/decimal.h"

namespace skarvel::settings {

std::optional<double> parseDecimal(std::string_view text) { return eng::parseDecimal(text); }

std::optional<Record> Record::fromJson(Json json) {
  if (!json.is_object()) return std::nullopt;
  Record r;
  r.values_ = std::move(json);
  return r;
}

const Record::Json* Record::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool Record::has(std::string_view key) const { return find(key) != nullptr; }

std::optional<double> Record::number(std::string_view key) const {
  const Json* v = find(key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<std::string> Record::string(std::string_view key) const {
  const Json* v = find(key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<bool> Record::boolean(std::string_view key) const {
  const Json* v = find(key);
  if (v == nullptr || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

double Record::numberOr(std::string_view key, double fallback) const {
  return number(key).value_or(fallback);
}

std::string Record::stringOr(std::string_view key, std::string_view fallback) const {
  auto s = string(key);
  return s ? std::move(*s) : std::string(fallback);
}

std::optional<double> Record::quantity(std::string_view key) const {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (v->is_number()) return v->get<double>();
  if (v->is_string()) return parseDecimal(v->get_ref<const std::string&>());
  return std::nullopt;
}

double Record::quantityOr(std::string_view key, double fallback) const {
  return quantity(key).value_or(fallback);
}

bool Record::isTrue(std::string_view key) const { return boolean(key) == true; }
bool Record::isFalse(std::string_view key) const { return boolean(key) == false; }

bool Record::equals(std::string_view key, std::string_view text) const {
  const Json* v = find(key);
  return v != nullptr && v->is_string() && v->get_ref<const std::string&>() == text;
}

void Record::set(std::string_view key, double value) {
  Json& slot = values_[std::string(key)];
  // 2^53 bounds the doubles that are exact integers; beyond it keep the double.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0) {
    slot = static_cast<std::int64_t>(value);
  } else {
    slot = value;
  }
}

void Record::set(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}

void Record::set(std::string_view key, bool value) { values_[std::string(key)] = value; }

}  // namespace skarvel::settings
