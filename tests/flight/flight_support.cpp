/*
 * Starts a flight from a settings file and gives the tests helpers to steer and inspect it. The
 * helpers reach the state through s(), which asks the current scene's context on every call, so a
 * reference kept across a scene change no longer describes the running scene.
 */
#include "flight_support.h"

#include <algorithm>

#include "settings/defaults.h"

namespace skarvel::test {

Flight::Flight(Overrides overrides, uint64_t seed, std::string platform, std::string scene) {
  nlohmann::json file = nlohmann::json(settings::defaultRecord().json());
  // Set before the overrides are applied, so a test can still switch the prompt back on.
  file["RateAppInAppStore"] = true;
  for (auto& [k, v] : overrides) file[k] = v;
  h = std::make_unique<Harness>(HarnessOptions{
      .startScene = std::move(scene), .platform = std::move(platform), .seed = seed, .settingsFile = file});
}

flight::FlightScene& Flight::s() { return *ctx().kept<flight::FlightScene>(); }

void Flight::go() {
  h->waitMs(1000);
  goTap();
}

bool Flight::flyUntilCrash(int maxFrames) {
  // The state is read after every single frame, so the caller gets control back on the frame of
  // the crash.
  for (int i = 0; i < maxFrames; ++i) {
    h->frames(1);
    if (s().run.state() == flight::RunState::Crashed) return true;
  }
  return false;
}

void Flight::quietSky() {
  auto& st = s();
  auto park = [](eng::DisplayObject& o, double x) { o.setPosition(x, 240); };
  for (int i = 0; i < 3; ++i) {
    frames().remove(st.squadron.ufos[i].step);
    // The sprites end up apart at 5000, 5300 and 5600, well short of the pickups, which start at
    // 9000.
    park(*st.squadron.ufos[i].sprite, 5000 + 300 * i);
  }
  double x = 9000;
  for (auto& p : st.pickups.items) {
    frames().remove(p.step);
    park(*p.image, x);
    x += 1000;
  }
  frames().remove(st.mothership.step);
  st.backdrop.floor->body()->removeCollision(st.crash.handler);
}

void Flight::eachFrame(std::function<void()> fn) { frames().add(eng::makeFrameHandler("test", fn)); }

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
