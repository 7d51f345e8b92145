#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "flight/flight_scene.h"
#include "harness.h"

namespace skarvel::test {

// A world (world_1 unless named) on the headless host, started straight into the flight with the default
// record plus overrides. The rate prompt is kept out of the way unless a test asks for it.
struct Flight {
  using Overrides = std::initializer_list<std::pair<const char*, nlohmann::json>>;
  explicit Flight(Overrides overrides = {}, uint64_t seed = 1, std::string platform = "Android",
                  std::string scene = "world_1");

  std::unique_ptr<Harness> h;
  // The running scene's state, as its context keeps it.
  flight::FlightScene& s();
  eng::SceneContext& ctx() { return *h->engine().scenes.current(); }
  eng::FrameSet& frames() { return ctx().frames; }
  std::vector<std::string> handlerNames() { return frames().names(); }
  // A pickup of the running scene by its table name.
  eng::Image& pickup(const char* name) { return *s().pickups[name].image; }

  // GO at once, the jet still gliding in; goDown is only the touch-down.
  void goTap() { h->tap(740, 420); }
  void goDown() { h->touch(eng::TouchPhase::Began, 740, 420); }
  // Waits out the intro glide (the jet at (150, 250)), then GO.
  void go();
  void pause() { h->tap(740, 32); }
  void menuTap() { h->tap(60, 420); }
  void gunDown() { h->touch(eng::TouchPhase::Began, 56, 420, 7); }
  void gunUp() { h->touch(eng::TouchPhase::Ended, 56, 420, 7); }
  void shoot() { gunDown(), gunUp(); }
  // Lets the jet fall until it crashes; false if it never does.
  bool flyUntilCrash(int maxFrames = 1200);

  // Nothing comes near the jet on its own: UFOs, pickups and coins parked far off and their steps out of the
  // set, the mothership's step out too, and a floor that no longer crashes the jet.
  void quietSky();
  // Runs fn every frame after the scene's handlers (so after the UFO and pickup steps, before physics).
  void eachFrame(std::function<void()> fn);

  // Rockets in the scene, oldest first.
  std::vector<eng::DisplayObject*> rockets();
  int effects(const std::string& file) const;
};

// The thirteen scene handlers in the order GO adds them, written out so that a change of order shows.
inline const std::vector<std::string> kSceneHandlers = {
    "mothership",   "tile1",      "tile2",   "ufo1",     "ufo2",     "ufo3",     "rocketPack",
    "shieldPickup", "fuelGallon", "coin_50", "coin_100", "coin_500", "mainCheck"};

// The coin balance as saved in the settings file.
inline double coins(Flight& f) { return f.h->fileSettings()["Coin"].get<double>(); }

using Rgb = std::array<int, 3>;
inline Rgb fillOf(const eng::Rect& r) { return {r.fill.r, r.fill.g, r.fill.b}; }

}  // namespace skarvel::test
