#include "flight_support.h"

#include "settings/defaults.h"

namespace skarvel::test {

FlightRun::FlightRun(Overrides overrides, std::string platform, uint64_t seed) {
  nlohmann::json file = nlohmann::json(settings::defaultRecord().json());
  file["RateAppInAppStore"] = true;
  for (auto& [k, v] : overrides) file[k] = v;
  h = std::make_unique<Harness>(
      HarnessOptions{.startScene = "world_1", .platform = platform, .seed = seed, .settingsFile = file});
}

flight::FlightScene& FlightRun::s() { return *flight::flightSceneOf(h->engine().scenes.current()); }

eng::FrameSet& FlightRun::frames() { return h->engine().scenes.current()->frames; }

std::vector<std::string> FlightRun::handlerNames() { return frames().names(); }

bool FlightRun::flyUntilCrash(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    h->frames(1);
    if (s().jetCollided) return true;
  }
  return false;
}

std::vector<std::string> thirteenNames(const flight::FlightScene& s) {
  std::vector<std::string> out;
  for (auto& h : s.sceneHandlers()) out.push_back(h->name);
  return out;
}

}  // namespace skarvel::test
