/*
 * Reads the leaderboard view back from the harness's display objects as plain values that tests
 * can compare. boardOpen and boardStatus rest on boardObject, which takes the first shown object
 * of a name, while boardRows walks all the objects itself to put rows together. recordWith makes
 * the settings record a test's game starts from.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {

// One row of the leaderboard view as it shows on screen.
struct ShownRow {
  std::string rank, handle, score;
  bool me = false;
  bool operator==(const ShownRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const ShownRow& r) {
  return o << "{" << r.rank << " " << r.handle << " " << r.score << (r.me ? " me" : "") << "}";
}

inline eng::DisplayObject* boardObject(Harness& h, const std::string& name) {
  for (auto* o : h.all())
    if (o->name == name && o->shown()) return o;
  return nullptr;
}

inline bool boardOpen(Harness& h) { return boardObject(h, "board") != nullptr; }

inline std::string boardStatus(Harness& h) {
  auto* o = boardObject(h, "boardStatus");
  return o ? static_cast<eng::Text*>(o)->text() : "";
}

// The view's rows, top first; a row is the player's when the highlight band lies on it.
inline std::vector<ShownRow> boardRows(Harness& h) {
  std::vector<ShownRow> rows;
  std::vector<double> bands;
  for (auto* o : h.all()) {
    if (!o->shown()) continue;
    if (o->name == "boardMe") bands.push_back(o->screenCentre().y);
    if (o->kind() != eng::Kind::Text) continue;
    const std::string& t = static_cast<eng::Text*>(o)->text();
    if (o->name == "boardRank") {
      rows.push_back({t, "", "", false});
      // Bands are matched only if h.all() gave them before this rank, so a band must precede its
      // row; centres less than 1 apart in y count as one row.
      for (double y : bands) rows.back().me = rows.back().me || std::fabs(y - o->screenCentre().y) < 1;
    }
    if (o->name == "boardHandle" && !rows.empty()) rows.back().handle = t;
    if (o->name == "boardScore" && !rows.empty()) rows.back().score = t;
  }
  return rows;
}

inline nlohmann::json recordWith(const nlohmann::json& changes) {
  auto j = nlohmann::json::parse(settings::defaultRecord().json().dump());
  j["RateAppInAppStore"] = true;
  j["soundOn"] = j["musicOn"] = false;
  // Applied last, so a test's own values win over the muted sound and the defaults.
  for (auto& [k, v] : changes.items()) j[k] = v;
  return j;
}

}  // namespace skarvel::test
