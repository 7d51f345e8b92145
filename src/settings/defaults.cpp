/*
 * Keeps the game's starting settings in one constant table and gives it out whole, by key or as a
 * newly built record. The readers in checked.cpp look up the same table when a stored value is
 * missing or unusable, so changing an entry alters both new records and those fallbacks. An
 * entry's kind says which of its number, text and flag fields holds the value; the helpers leave
 * the other two at zero, empty or false.
 */
#include "settings/defaults.h"

#include <algorithm>

namespace skarvel::settings {

namespace {
// The helpers fill DefaultEntry by position, so the values must follow the order of its fields.
constexpr DefaultEntry num(std::string_view k, double v) { return {k, Kind::Number, v, {}, false}; }
constexpr DefaultEntry text(std::string_view k, std::string_view v) { return {k, Kind::String, 0, v, false}; }
// The number stays text in the table and in the record, and becomes a number when read. It should
// lie within usableRange for its key, because defaults are clamped too: JetHeaviness "26" sits at
// the top of 18 to 26, and "30" would be read as 26.
constexpr DefaultEntry numText(std::string_view k, std::string_view v) {
  return {k, Kind::NumericString, 0, v, false};
}
// defaultRecord stores this kind exactly as it stores String, and readPictureName takes its text
// as the fallback name.
constexpr DefaultEntry image(std::string_view k, std::string_view v) {
  return {k, Kind::LockedImage, 0, v, false};
}
// Number and text stay empty here, so a numeric read that falls back on a flag gets 0 even when
// the flag is true, as with soundOn.
constexpr DefaultEntry flag(std::string_view k, bool v) { return {k, Kind::Boolean, 0, {}, v}; }

// clang-format off
constexpr std::array<DefaultEntry, kDefaultKeyCount> kEntries{{
    num("HighScoreWorldOne", 0),
    num("HighScoreWorld_2", 0),
    num("HighScoreWorld_3", 0),
    num("HighScoreWorld_4", 0),
    num("HighScoreWorld_5", 0),
    num("HighScoreWorld_6", 0),
    num("HighScoreWorld_7", 0),
    num("HighScoreWorld_8", 0),
    num("HighScoreWorld_9", 0),
    num("HighScoreWorld_10", 0),
    num("HighScoreWorld_11", 0),
    num("HighScoreWorld_12", 0),
    num("HighScoreWorld_13", 0),
    num("HighScoreWorld_14", 0),
    num("HighScoreWorld_15", 0),
    num("HighScoreWorld_16", 0),
    num("HighScoreWorld_17", 0),
    num("HighScoreWorld_18", 0),
    num("HighScoreWorld_19", 0),
    num("HighScoreWorld_20", 0),
    text("Jet", "jet1.png"),
    text("Language", "English"),
    numText("MusicVolume", "0.25"),
    text("world", "world_1"),
    image("PlaneTwo", "plane_2L.png"),
    image("PlaneThree", "plane_3L.png"),
    image("PlaneFour", "plane_4L.png"),
    image("Plane5", "plane_5L.png"),
    image("Plane6", "plane_6L.png"),
    image("Plane7", "plane_7L.png"),
    image("Plane8", "plane_8L.png"),
    image("Plane9", "plane_9L.png"),
    image("Plane10", "plane_10L.png"),
    image("Plane11", "plane_11L.png"),
    image("Plane12", "plane_121L.png"),
    image("Plane13", "plane_13L.png"),
    image("Plane14", "plane_14L.png"),
    image("Plane15", "plane_15L.png"),
    image("Plane16", "plane_16L.png"),
    image("Plane17", "plane_17L.png"),
    image("Plane18", "plane_18L.png"),
    image("Plane19", "plane_19L.png"),
    image("Plane20", "plane_20L.png"),
    image("TerrainTwo", "terrain_2L.png"),
    image("TerrainThree", "terrain_3L.png"),
    image("TerrainFour", "terrain_4L.png"),
    image("TerrainFive", "terrain_5L.png"),
    image("TerrainSix", "terrain_6L.png"),
    image("TerrainSeven", "terrain_7L.png"),
    image("Terrain8", "terrain_8L.png"),
    image("Terrain9", "terrain_9L.png"),
    image("Terrain10", "terrain_10L.png"),
    image("Terrain11", "terrain_11L.png"),
    image("Terrain12", "terrain_12L.png"),
    image("Terrain13", "terrain_13L.png"),
    image("Terrain14", "terrain_14L.png"),
    image("Terrain15", "terrain_15L.png"),
    image("Terrain16", "terrain_16L.png"),
    image("Terrain17", "terrain_17L.png"),
    image("Terrain18", "terrain_18L.png"),
    image("Terrain19", "terrain_19L.png"),
    image("Terrain20", "terrain_20L.png"),
    numText("JetHeaviness", "26"),
    numText("JetScale", "1"),
    text("RocketImage", "rocket_one.png"),
    numText("FuelTime", "150"),
    numText("ShieldTime", "150"),
    numText("TwoBulletQuantity", "10"),
    image("speedTwo", "speed_2.png"),
    image("speedThree", "speed_3.png"),
    image("speedFour", "speed_4.png"),
    num("objectSpeed", 5),
    num("sceneSpeed", 10),
    num("Coin", 1000),
    flag("soundOn", true),
    flag("musicOn", true),
    num("ColorR", 66),
    num("ColorG", 139),
    num("ColorB", 181),
    num("Color_C_R", 255),
    num("Color_C_G", 255),
    num("Color_C_B", 255),
    flag("RateAppInAppStore", false),
    flag("FacebookLike", false),
    flag("TwitterLike", false),
    flag("GoogleLike", false),
    num("Settings_1", 0),
    num("Settings_2", 0),
    num("Settings_3", 0),
    num("Settings_4", 0),
    num("Settings_5", 0),
    num("Settings_6", 0),
}};
// clang-format on
}  // namespace

// The array's size is fixed by kDefaultKeyCount, so adding a line means raising that count, or the
// table does not compile. Removing a line without lowering it compiles but leaves a blank entry at
// the end.
const std::array<DefaultEntry, kDefaultKeyCount>& defaultEntries() { return kEntries; }

// Compares whole keys, case included, unlike the prefix rules of usableRange: "Color" finds
// nothing here. The search runs from the front, so the first of two equal keys would win. The
// pointer leads into the constant table and stays valid as long as the program runs; callers must
// handle null for an unknown key.
const DefaultEntry* findDefault(std::string_view key) {
  auto it =
      std::find_if(kEntries.begin(), kEntries.end(), [&](const DefaultEntry& e) { return e.key == key; });
  return it == kEntries.end() ? nullptr : &*it;
}

// Builds a new record on each call, so a caller may change its copy without touching the table.
Record defaultRecord() {
  Record r;
  for (const DefaultEntry& e : kEntries) {
    switch (e.kind) {
      case Kind::Number:
        r.set(e.key, e.number);
        break;
      case Kind::Boolean:
        r.set(e.key, e.flag);
        break;
      // The three text kinds share one branch, so numeric strings go in as text: FuelTime is
      // stored as "150", not 150. readNumber accepts that because it sees the entry's kind is
      // NumericString; text under a Number key such as Coin would be turned down.
      case Kind::String:
      case Kind::NumericString:
      case Kind::LockedImage:
        r.set(e.key, e.text);
        break;
    }
  }
  return r;
}

}  // namespace skarvel::settings
