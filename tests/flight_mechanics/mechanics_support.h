#pragma once
#include <array>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "flight/flight_scene.h"
#include "harness.h"

namespace skarvel::test {

// world_1 on the headless host with the default record plus overrides, the rate prompt kept away.
struct Flight {
  using Overrides = std::initializer_list<std::pair<const char*, nlohmann::json>>;
  explicit Flight(Overrides overrides = {}, uint64_t seed = 1);

  std::unique_ptr<Harness> h;
  flight::FlightScene& s() { return *flight::flightSceneOf(h->engine().scenes.current()); }
  eng::SceneContext& ctx() { return *h->engine().scenes.current(); }

  // Waits out the intro glide (the jet at (150, 250)), then GO.
  void go();
  void pause() { h->tap(740, 32); }
  void gunDown() { h->touch(eng::TouchPhase::Began, 56, 420, 7); }
  void gunUp() { h->touch(eng::TouchPhase::Ended, 56, 420, 7); }
  void shoot() { gunDown(), gunUp(); }

  // Nothing comes near the jet on its own: UFOs, pickups and coins parked far off and their steps out of the
  // set, the mothership's step out too, and a floor that no longer crashes the jet.
  void quietSky();
  // Runs fn every frame after the scene's handlers (so after the UFO and pickup steps, before physics).
  void eachFrame(std::function<void()> fn);

  // Rockets in the scene, oldest first.
  std::vector<eng::DisplayObject*> rockets();
  int effects(const std::string& file) const;
};

using Rgb = std::array<int, 3>;
inline Rgb fillOf(const eng::Rect& r) { return {r.fill.r, r.fill.g, r.fill.b}; }

}  // namespace skarvel::test
