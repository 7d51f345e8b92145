/*
 * Checks the guarded reads of a settings record, where a player's file may hold any value under a
 * key. A read gives a number within a range or a plain picture name, falls back to the key's
 * default when the value is of no use, and prints a console line when it had to replace a value.
 * The reports already made are remembered outside the record, so the tests clear them with
 * forgetReportedReads() and count the lines through the console tap.
 */
#include "settings/checked.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "settings/defaults.h"

namespace skarvel::settings {
namespace {

using Json = Record::Json;

class CheckedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without this, a bad value already reported in an earlier test would stay quiet here and the
    // line counts would be off.
    forgetReportedReads();
    old_ = eng::setConsoleTap([this](const std::string& l) { lines_.push_back(l); });
  }
  void TearDown() override { eng::setConsoleTap(std::move(old_)); }
  std::vector<std::string> take() { return std::exchange(lines_, {}); }

  std::vector<std::string> lines_;
  eng::ConsoleTap old_;
};

// The dereference relies on j being an object, the one kind fromJson() accepts.
Record holding(const char* key, Json value) {
  Json j = Json::object();
  j[key] = std::move(value);
  return *Record::fromJson(j);
}

// A number out of range goes to the nearer end, and what is no finite number takes the default.
// For JetHeaviness in 10 to 40, "1e30" gives 40 but "nan" gives 26, and so does a text of 100000
// nines, which is too large for a double. Quoted numbers count for JetHeaviness, whose default is
// text, but not for ColorR.
TEST_F(CheckedRead, NumbersAreFiniteClampedOrTheKeysDefault) {
  struct Row {
    const char* key;
    Json value;
    Range range;
    double want;
    bool line;
  };
  const Row rows[] = {
      {"ColorR", 200, kColourRange, 200, false},
      {"ColorR", 1e308, kColourRange, 255, true},
      {"ColorR", -1e308, kColourRange, 0, true},
      {"ColorR", 9223372036854775807LL, kColourRange, 255, true},
      {"ColorR", 18446744073709551615ULL, kColourRange, 255, true},
      {"ColorR", "200", kColourRange, 66, true},  // a number key takes no text
      {"ColorR", nullptr, kColourRange, 66, true},
      {"Color_C_G", Json::array({1}), kColourRange, 255, true},  // each key its own default
      {"JetHeaviness", "22", {10, 40}, 22, false},
      {"JetHeaviness", 22, {10, 40}, 22, false},
      {"JetHeaviness", "1e30", {10, 40}, 40, true},
      {"JetHeaviness", "nan", {10, 40}, 26, true},
      {"JetHeaviness", "-inf", {10, 40}, 26, true},
      {"JetHeaviness", "0", {10, 40}, 10, true},
      {"JetHeaviness", std::string(100000, '9'), {10, 40}, 26, true},
      {"FuelTime", true, {1, 1e6}, 150, true},
      {"HighScoreWorld_3", -5, kIntRange, -5, false},
      {"HighScoreWorld_3", 1e300, kIntRange, 2147483647.0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + " = " + row.value.dump().substr(0, 40));
    forgetReportedReads();
    const Record r = holding(row.key, row.value);
    const Record before = r;
    const double got = readNumber(r, row.key, row.range);
    EXPECT_EQ(got, row.want);
    EXPECT_TRUE(std::isfinite(got));
    EXPECT_EQ(r, before);  // never rewritten
    const std::vector<std::string> lines = take();
    if (row.line) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_TRUE(lines[0].starts_with(std::string("Setting ") + row.key + " holds ")) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty());
    }
    // This read comes after take(), yet adds no line to the next row's count, because the same
    // value has just been reported.
    EXPECT_EQ(readInt(r, row.key, row.range), int(std::floor(row.want)));
  }
}

// Without a range argument the key's own range applies: for JetHeaviness 1e30 becomes 26 and 1e-30
// becomes 18, while 20 passes unchanged.
TEST_F(CheckedRead, EachKeyHasTheRangeTheGameCanUse) {
  // The jet's radius stays within the upgrade shop's levels, which Box2D and the fly force suit.
  EXPECT_EQ(readNumber(holding("JetHeaviness", "1e30"), "JetHeaviness"), 26);
  EXPECT_EQ(readNumber(holding("JetHeaviness", "1e-30"), "JetHeaviness"), 18);
  EXPECT_EQ(readNumber(holding("JetHeaviness", "20"), "JetHeaviness"), 20);
  EXPECT_EQ(readInt(holding("Color_C_G", -4), "Color_C_G"), 0);
  EXPECT_EQ(readInt(holding("HighScoreWorld_7", 1e300), "HighScoreWorld_7"), 1000000000);
  EXPECT_EQ(readInt(holding("TwoBulletQuantity", "1e23"), "TwoBulletQuantity"), 1000000);
  EXPECT_EQ(readNumber(holding("Coin", -1e308), "Coin"), 0);
  EXPECT_EQ(readNumber(holding("Settings_1", 1e308), "Settings_1"), 1e300);
}

TEST_F(CheckedRead, MissingKeysAreQuietAndRepeatedReadsReportOnce) {
  const Record empty;
  EXPECT_EQ(readNumber(empty, "ColorB", kColourRange), 181);
  EXPECT_EQ(readNumber(empty, "Coin", {0, 1e15}, 0.0), 0);  // the caller's fallback wins
  EXPECT_TRUE(take().empty());

  Record r = holding("Coin", 1e300);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(readNumber(r, "Coin", {0, 1e15}), 1e15);
  EXPECT_EQ(take(), std::vector<std::string>{"Setting Coin holds 1e+300; using 1e+15"});
  // -3 is clamped to 0. It differs from the value reported before, so it gets a line of its own.
  r.set("Coin", -3);
  EXPECT_EQ(readNumber(r, "Coin", {0, 1e15}), 0);
  EXPECT_EQ(take().size(), 1u);  // a new bad value is reported again
}

TEST_F(CheckedRead, PictureNamesArePlainFileNamesOnly) {
  struct Row {
    Json value;
    const char* want;
  };
  // The explicit length of 20 keeps the null byte and the text behind it in the value; a plain
  // literal would end at jet1.png and pass as a good name.
  const Row rows[] = {
      {"jet3.png", "jet3.png"},
      {"/etc/passwd", "jet1.png"},
      {"../../secret.png", "jet1.png"},
      {"sub/jet.png", "jet1.png"},
      {"..", "jet1.png"},
      {"a\\b.png", "jet1.png"},
      {std::string("jet1.png\0/etc/passwd", 20), "jet1.png"},
      {"", "jet1.png"},
      {std::string(300, 'j'), "jet1.png"},
      {42, "jet1.png"},
      {nullptr, "jet1.png"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value.dump().substr(0, 40));
    forgetReportedReads();
    EXPECT_EQ(readPictureName(holding("Jet", row.value), "Jet"), row.want);
    // A line is due exactly when the name returned differs from the value held, so here jet3.png
    // alone is quiet.
    EXPECT_EQ(take().size(), std::string(row.want) == row.value ? 0u : 1u);
  }
  EXPECT_EQ(readPictureName(holding("RocketImage", "/x"), "RocketImage"), "rocket_one.png");
  EXPECT_EQ(readPictureName(Record(), "RocketImage"), "rocket_one.png");
  // Two reads but one line: the bad name is reported, the missing key is not.
  EXPECT_TRUE(take().size() == 1u);
}

}  // namespace
}  // namespace skarvel::settings
