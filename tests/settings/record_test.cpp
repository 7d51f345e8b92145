/*
 * Checks the settings record, an ordered JSON object with typed reads, together with the default
 * record and the parser that feeds it. Text goes through Record::parse(), which gives a discarded
 * value on bad input, and then through fromJson(), which gives a record for an object and nothing
 * for other kinds. The reads keep JSON kinds apart, so a number and the text spelling it give
 * different answers. Key order is part of the contract, and the tests compare dumps or the first
 * and last key to check it.
 */
#include "settings/record.h"

#include <gtest/gtest.h>

#include <set>

#include "settings/defaults.h"

namespace skarvel::settings {
namespace {

using Json = Record::Json;

TEST(DefaultRecord, HoldsTheGameKeysInOrderWithTheirKinds) {
  const Record r = defaultRecord();
  ASSERT_EQ(r.size(), 92u);

  std::set<std::string> keys;
  // A set drops repeated keys, so 92 here as well as in size() means that no key occurs twice.
  for (const auto& [key, value] : r.json().items()) keys.insert(key);
  EXPECT_EQ(keys.size(), 92u) << "keys must be unique";

  EXPECT_EQ(r.json().begin().key(), "HighScoreWorldOne");
  // Stepping back from end() gives the last key, which with the first one pins both ends of the
  // order.
  EXPECT_EQ((--r.json().end()).key(), "Settings_6");

  struct Row {
    const char* key;
    Json value;
  };
  const Row rows[] = {
      {"HighScoreWorld_20", 0},
      {"Jet", "jet1.png"},
      {"MusicVolume", "0.25"},
      {"world", "world_1"},
      {"PlaneTwo", "plane_2L.png"},
      {"Plane11", "plane_11L.png"},
      {"Plane12", "plane_121L.png"},
      {"Plane13", "plane_13L.png"},
      {"TerrainSeven", "terrain_7L.png"},
      {"Terrain20", "terrain_20L.png"},
      {"JetHeaviness", "26"},
      {"JetScale", "1"},
      {"FuelTime", "150"},
      {"TwoBulletQuantity", "10"},
      {"speedTwo", "speed_2.png"},
      {"objectSpeed", 5},
      {"sceneSpeed", 10},
      {"Coin", 1000},
      {"soundOn", true},
      {"ColorG", 139},
      {"Color_C_B", 255},
      {"RateAppInAppStore", false},
      {"GoogleLike", false},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(r.has(row.key)) << row.key;
    EXPECT_EQ(*r.find(row.key), row.value) << row.key;
    // Whole numbers go out as integers, never as 1000.0.
    if (row.value.is_number()) {
      EXPECT_TRUE(r.find(row.key)->is_number_integer()) << row.key;
    }
  }

  // The table's kinds agree with what the record holds.
  for (const DefaultEntry& e : defaultEntries()) {
    // The dereference needs every table entry to have its key in the record.
    const Json& v = *r.find(e.key);
    switch (e.kind) {
      case Kind::Number:
        EXPECT_TRUE(v.is_number()) << e.key;
        break;
      case Kind::Boolean:
        EXPECT_TRUE(v.is_boolean()) << e.key;
        break;
      case Kind::NumericString:
        // quantity() reads text that spells a number, so a default such as "26" passes and "abc"
        // would not.
        EXPECT_TRUE(r.quantity(e.key).has_value()) << e.key;
        break;
      case Kind::LockedImage:
        EXPECT_TRUE(v.get<std::string>().ends_with(".png")) << e.key;
        break;
      case Kind::String:
        EXPECT_TRUE(v.is_string()) << e.key;
        break;
    }
  }
}

// Exact tests must match only the very value: not a missing key, not another kind.
TEST(Record, ExactTestsAndTypedReadsMatchOnlyTheirOwnKind) {
  // number() takes JSON numbers alone, while quantity() also takes text that is a number as a
  // whole: "150" has no number but a quantity of 150, and "12abc" has neither. equals() compares
  // the text itself, so "150.0" and the number 150 both differ from "150". The number 1 is not
  // true, nor is 0 false.
  struct Row {
    const char* name;
    std::optional<Json> value;  // nullopt: key missing
    bool isTrue, isFalse, equals150;
    std::optional<double> number, quantity;
  };
  const Row rows[] = {
      {"true", Json(true), true, false, false, {}, {}},
      {"false", Json(false), false, true, false, {}, {}},
      {"missing", std::nullopt, false, false, false, {}, {}},
      {"string yes", Json("yes"), false, false, false, {}, {}},
      {"number 1", Json(1), false, false, false, 1, 1},
      {"number 0", Json(0), false, false, false, 0, 0},
      {"null", Json(nullptr), false, false, false, {}, {}},
      {"array", Json::array({true}), false, false, false, {}, {}},
      {"text 150", Json("150"), false, false, true, {}, 150},
      {"number 150", Json(150), false, false, false, 150, 150},
      {"text 0.25", Json("0.25"), false, false, false, {}, 0.25},
      {"text 150.0", Json("150.0"), false, false, false, {}, 150},
      {"text abc", Json("abc"), false, false, false, {}, {}},
      {"text 12abc", Json("12abc"), false, false, false, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json file = Json::object();
    // A missing key and a null are separate cases: has() is false for the first and true for the
    // second, though the typed reads find nothing in either.
    if (row.value) file["k"] = *row.value;
    const Record r = *Record::fromJson(file);
    EXPECT_EQ(r.has("k"), row.value.has_value());
    EXPECT_EQ(r.isTrue("k"), row.isTrue);
    EXPECT_EQ(r.isFalse("k"), row.isFalse);
    EXPECT_EQ(r.equals("k", "150"), row.equals150);
    EXPECT_EQ(r.number("k"), row.number);
    EXPECT_EQ(r.quantity("k"), row.quantity);
    // No row holds -1, so getting it back shows that the fallback was used.
    EXPECT_EQ(r.numberOr("k", -1), row.number.value_or(-1));
  }
}

TEST(Record, OnlyAnObjectMakesARecord) {
  for (const char* text : {"[]", "[1]", "\"x\"", "3", "null", "true"}) {
    EXPECT_FALSE(Record::fromJson(Json::parse(text)).has_value()) << text;
  }
  EXPECT_TRUE(Record::fromJson(Json::object()).has_value());
}

// A new value may be of another kind than the old one, as when b goes from text to 7, and the key
// still keeps its place; d is new and goes to the end.
TEST(Record, SetReplacesInPlaceAndAppendsNewKeys) {
  Record r = *Record::fromJson(Json::parse(R"({"a": 1, "b": "x", "c": true})"));
  r.set("a", 2.5);
  r.set("b", 7);
  r.set("c", "on");
  r.set("d", false);
  EXPECT_EQ(r.json().dump(), R"({"a":2.5,"b":7,"c":"on","d":false})");
  // A whole double is stored as an integer, so 3.0 is written as 3, while 2.5 above keeps its
  // fraction.
  r.set("a", 3.0);
  EXPECT_TRUE(r.find("a")->is_number_integer());
}

// The linear parser must agree with the library's own, duplicates and nesting included.
TEST(Record, ParseAgreesWithTheLibrary) {
  for (const char* text : {
           R"({})",
           R"({"a": 1, "b": [1, {"c": null, "c": 2}, "x"], "a": "again", "d": {"e": {"f": [true, false]}}})",
           R"({"k": 1.5e300, "u": 18446744073709551615, "n": -9223372036854775808, "s": "\u00e9\n"})",
           R"([{"a": 1}, {"a": 2, "a": 3}])",
           R"("just text")",
           R"(  {"z": 0, "y": 1, "x": 2}  )",
       }) {
    SCOPED_TRACE(text);
    const Json expected = Json::parse(text);
    const Json got = Record::parse(text);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(got.dump(), expected.dump());  // same key order
  }
  // Bad input must come back as a discarded value. That includes a second value after the first,
  // as in "[1] [2]", and 1e400, which is beyond the range of a double.
  for (const char* text : {"", "{", R"({"a": 1,})", R"({"a" 1})", "[1] [2]", R"({"a": 1e400})", "nul"}) {
    EXPECT_TRUE(Record::parse(text).is_discarded()) << text;
  }
  // A duplicate key keeps its first place and its last value, and reads find that value.
  const Record r = *Record::fromJson(Record::parse(R"({"a": 1, "b": 2, "a": 3})"));
  EXPECT_EQ(r.json().dump(), R"({"a":3,"b":2})");
  EXPECT_EQ(r.number("a"), 3);
}

}  // namespace
}  // namespace skarvel::settings
