/*
 * Turns JSON text into a tree and wraps an object as a record with typed access by key. parse
 * feeds the library's SAX events to LinearDom, whose stack of open containers decides where each
 * value lands; fromJson then maps each key to its position. Typed reads go through find, writes
 * through slot. That map and the ordered values must change together: entries are appended and
 * never removed, so a stored position stays right.
 */
#include "settings/record.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"

namespace skarvel::settings {

std::optional<double> parseDecimal(std::string_view text) { return eng::parseDecimal(text); }

namespace {

using Json = Record::Json;
// ordered_map is a vector underneath; appending through it skips the per-key search of its emplace.
using Members = Json::object_t::Container;

// Builds the value the way the library's own DOM parser does, but finds keys through a hash per open
// object instead of the ordered map's linear search.
class LinearDom {
 public:
  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(Json::number_integer_t v) { return put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
  bool string(Json::string_t& v) { return put(std::move(v)); }
  bool binary(Json::binary_t& v) { return put(Json::binary(std::move(v))); }
  bool start_object(std::size_t) {
    // The pointer into the parent stays good while this object is open: the parent gains no
    // element until it closes, so its vector cannot reallocate.
    open_.push_back({place(Json::object()), {}});
    return true;
  }
  // For {"a":1,"b":2,"a":3} the second a finds place 0 again, and the result is {"a":3,"b":2}. The
  // key is copied into the hash before it is moved into members; pending_ is taken last because
  // the append may move the elements.
  bool key(Json::string_t& k) {
    Open& o = open_.back();
    Members& members = o.value->get_ref<Json::object_t&>();
    auto [it, fresh] = o.keys.try_emplace(k, members.size());
    if (fresh) members.emplace_back(std::move(k), nullptr);
    pending_ = &members[it->second].second;
    return true;
  }
  bool end_object() { return pop(); }
  bool start_array(std::size_t) {
    open_.push_back({place(Json::array()), {}});
    return true;
  }
  bool end_array() { return pop(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed_ = true;
    return false;
  }

  // A failed parse can leave a partial tree in root_, which is not handed out. Success moves the
  // tree out, so call this once.
  Json take() { return failed_ ? Json(Json::value_t::discarded) : std::move(root_); }

 private:
  struct Open {
    Json* value;
    std::unordered_map<std::string, std::size_t> keys;  // objects only
  };

  // With nothing open the value becomes the root; an array appends it; an object stores it in the
  // slot key() has just prepared. The returned pointer lets a container be filled in its final
  // place.
  Json* place(Json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json* top = open_.back().value;
    if (top->is_array()) {
      auto& items = top->get_ref<Json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    *pending_ = std::move(v);
    return pending_;
  }
  template <class V>
  bool put(V&& v) {
    place(Json(std::forward<V>(v)));
    return true;
  }
  bool pop() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Open> open_;
  Json* pending_ = nullptr;
  bool failed_ = false;
};

}  // namespace

Record::Json Record::parse(std::string_view text) {
  LinearDom dom;
  const bool ok = Json::sax_parse(text.begin(), text.end(), &dom);
  Json j = dom.take();
  return ok ? std::move(j) : Json(Json::value_t::discarded);
}

std::optional<Record> Record::fromJson(Json json) {
  if (!json.is_object()) return std::nullopt;
  Record r;
  r.values_ = std::move(json);
  const Members& members = r.values_.get_ref<const Json::object_t&>();
  r.index_.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) r.index_.try_emplace(members[i].first, i);
  return r;
}

// The pointer lasts only until a set adds a new key, since that append may reallocate the members.
const Record::Json* Record::find(std::string_view key) const {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  const Members& members = values_.get_ref<const Json::object_t&>();
  return &members[it->second].second;
}

Record::Json& Record::slot(std::string_view key) {
  Members& members = values_.get_ref<Json::object_t&>();
  // The size before the append is the new entry's position: a fourth key gets place 3. The entry
  // holds null until the caller assigns it.
  auto [it, fresh] = index_.try_emplace(std::string(key), members.size());
  if (fresh) members.emplace_back(std::string(key), nullptr);
  return members[it->second].second;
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

// 150 and "150" both give 150; true, null and text that is no decimal give nullopt, so quantityOr
// falls back for them.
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

// An empty optional equals neither true nor false, so a missing key fails both tests and !isTrue
// does not imply isFalse.
bool Record::isTrue(std::string_view key) const { return boolean(key) == true; }
bool Record::isFalse(std::string_view key) const { return boolean(key) == false; }

bool Record::equals(std::string_view key, std::string_view text) const {
  const Json* v = find(key);
  return v != nullptr && v->is_string() && v->get_ref<const std::string&>() == text;
}

void Record::set(std::string_view key, double value) {
  Json& slot = this->slot(key);
  // 2^53 bounds the doubles that are exact integers; beyond it keep the double.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= 9007199254740992.0) {
    // The bound keeps this cast exact and within range. -0.0 also gets here and loses its sign.
    slot = static_cast<std::int64_t>(value);
  } else {
    // Fractions such as 0.25 stay doubles, as do infinities and NaN, which the JSON writer turns
    // into null.
    slot = value;
  }
}

void Record::set(std::string_view key, std::string_view value) { slot(key) = std::string(value); }

void Record::set(std::string_view key, bool value) { slot(key) = value; }

}  // namespace skarvel::settings
