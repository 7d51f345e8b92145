#pragma once
#include <memory>
#include <string>

#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {

// The fresh record with some keys changed, as it would be on disk.
inline nlohmann::json recordWith(const nlohmann::json& changes = nlohmann::json::object()) {
  auto j = nlohmann::json::parse(settings::defaultRecord().json().dump());
  for (auto& [k, v] : changes.items()) j[k] = v;
  return j;
}

inline std::unique_ptr<Harness> openAt(const std::string& scene,
                                       const nlohmann::json& changes = nlohmann::json::object()) {
  return std::make_unique<Harness>(HarnessOptions{.startScene = scene, .settingsFile = recordWith(changes)});
}

inline bool shown(Harness& h, const std::string& file) {
  auto* o = h.image(file);
  return o && o->shown();
}

inline double scaleOf(Harness& h, const std::string& file) { return h.image(file)->xScale(); }

// Wheels the strip until the tile lies well inside the screen.
inline eng::Vec2 bringIntoView(Harness& h, const std::string& file) {
  auto* t = h.image(file);
  for (int i = 0; i < 200 && t->screenCentre().x > 700; ++i) h.engine().wheel(400, 220, 0, -1);
  for (int i = 0; i < 200 && t->screenCentre().x < 100; ++i) h.engine().wheel(400, 220, 0, 1);
  return t->screenCentre();
}

inline void tapTile(Harness& h, const std::string& file) {
  eng::Vec2 c = bringIntoView(h, file);
  h.tap(c.x, c.y);
}

}  // namespace skarvel::test
