/*
 * Saves two screenshots for the eye: the chooser opened by two taps, then a posed flight with the
 * shield, mothership, UFOs, coins and a rocket all in view. The objects are placed by hand after
 * quietSky has emptied the sky.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "flight/weapons.h"
#include "mechanics_support.h"

namespace skarvel::test {
namespace {

// Not a check: pictures to look at. Run with --gtest_also_run_disabled_tests and SKARVEL_LOOK_DIR set.
TEST(Look, DISABLED_BusyFlightAndOpenChooser) {
  const char* dir = std::getenv("SKARVEL_LOOK_DIR");
  ASSERT_NE(dir, nullptr);
  std::string out = dir;
  {
    Flight f;
    f.h->tap(400, 90);
    f.h->tap(400, 430);
    f.h->frames(1);
    ASSERT_TRUE(f.h->engine().screenshot(out + "/chooser.png"));
  }
  Flight f({}, 4);
  auto& s = f.s();
  flight::shieldOn(s);  // grown by the time of GO
  f.go();
  f.quietSky();
  s.mothershipActive = true;
  s.mothership->setPosition(640, 180);
  // Handlers run in the order they were added, so mainCheck is taken out and added again to keep
  // it behind the mothership's step.
  f.ctx().frames.remove(s.mainCheck);
  f.ctx().frames.add(s.mothershipStep);
  f.ctx().frames.add(s.mainCheck);
  s.ufos[0].sprite->setPosition(430, 150);
  s.ufos[1].sprite->setPosition(500, 360);
  s.ufos[2].sprite->setPosition(330, 300);
  s.coins[0]->setPosition(280, 110);
  s.coins[1]->setPosition(560, 250);
  s.coins[2]->setPosition(420, 230);
  s.fuelHundredths = 62;
  f.h->frames(4);
  f.shoot();
  f.h->frames(9);
  ASSERT_FALSE(s.jetCollided);
  ASSERT_TRUE(f.h->engine().screenshot(out + "/busy.png"));
}

}  // namespace
}  // namespace skarvel::test
