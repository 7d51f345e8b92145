/*
 * Starts world_1 on a harness and drives it by touches and by changing the scene directly. A test
 * calls go first, then quietSky if it wants the jet left alone, and reads rockets and sound
 * effects back from the scene and the engine's log.
 */
#include "mechanics_support.h"

#include <algorithm>

#include "settings/defaults.h"

namespace skarvel::test {

Flight::Flight(Overrides overrides, uint64_t seed) {
  nlohmann::json file = nlohmann::json(settings::defaultRecord().json());
  file["RateAppInAppStore"] = true;
  // Overrides go in last, so a test can replace even the rate prompt's setting above.
  for (auto& [k, v] : overrides) file[k] = v;
  h = std::make_unique<Harness>(HarnessOptions{.startScene = "world_1", .seed = seed, .settingsFile = file});
}

void Flight::go() {
  h->waitMs(1000);
  h->tap(740, 420);
}

void Flight::quietSky() {
  auto& st = s();
  auto park = [](eng::DisplayObject& o, double x) { o.setPosition(x, 240); };
  for (int i = 0; i < 3; ++i) {
    // The step goes as well as the object, since it would keep moving a parked UFO back toward the
    // jet.
    ctx().frames.remove(st.ufos[i].step);
    park(*st.ufos[i].sprite, 5000 + 300 * i);
    ctx().frames.remove(st.coinSteps[i]);
    park(*st.coins[i], 9000 + 300 * i);
  }
  for (auto& f : {st.rocketPackStep, st.shieldPickupStep, st.fuelGallonStep, st.mothershipStep})
    ctx().frames.remove(f);
  park(*st.rocketPack, 12000);
  park(*st.shieldPickup, 13000);
  park(*st.fuelGallon, 14000);
  st.floor->body()->removeCollision(st.crashHandler);
}

void Flight::eachFrame(std::function<void()> fn) { ctx().frames.add(eng::makeFrameHandler("test", fn)); }

std::vector<eng::DisplayObject*> Flight::rockets() {
  std::vector<eng::DisplayObject*> out;
  for (auto& c : s().group->children())
    if (c->myName == "fireBall") out.push_back(c.get());
  return out;
}

int Flight::effects(const std::string& file) const {
  auto& v = h->engine().log.effects;
  return int(std::count(v.begin(), v.end(), file));
}

}  // namespace skarvel::test
