#pragma once
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flight/flight_scene.h"
#include "harness.h"

namespace skarvel::test {

// A world scene on the headless host, started straight into world_1 with the default record plus
// overrides. The rate prompt is kept out of the way unless a test asks for it.
struct FlightRun {
  using Overrides = std::initializer_list<std::pair<const char*, nlohmann::json>>;
  explicit FlightRun(Overrides overrides = {}, std::string platform = "Android", uint64_t seed = 1);
  std::unique_ptr<Harness> h;
  flight::FlightScene& s();
  eng::FrameSet& frames();
  std::vector<std::string> handlerNames();

  void goDown() { h->touch(eng::TouchPhase::Began, 740, 420); }
  void goTap() { h->tap(740, 420); }
  void pauseTap() { h->tap(740, 32); }
  void menuTap() { h->tap(60, 420); }
  // Lets the jet fall until it crashes; false if it never does.
  bool flyUntilCrash(int maxFrames = 1200);
};

// The coin balance as saved in the settings file.
inline double coins(FlightRun& run) { return run.h->fileSettings()["Coin"].get<double>(); }

// Names of the thirteen scene handlers, in the order GO adds them.
std::vector<std::string> thirteenNames(const flight::FlightScene& s);

}  // namespace skarvel::test
