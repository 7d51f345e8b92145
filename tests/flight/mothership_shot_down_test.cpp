#include <gtest/gtest.h>

#include <cmath>

#include "autopilot/autopilot.h"
#include "harness.h"

namespace skarvel::test {
namespace {

// What a player sees of the mothership over one flight, read from the screen alone.
struct ShipWatch {
  bool entered = false, hurt = false, yellow = false, red = false;
  bool destroyed = false, exploded = false, shielded = false, waitsAgain = false;
};

eng::Rect* healthBar(Harness& h) {
  for (auto* o : h.all())
    if (o->kind() == eng::Kind::Rect && o->width() == 100 && o->height() == 9)
      return static_cast<eng::Rect*>(o);
  return nullptr;
}

bool sameColour(const eng::Color& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

ShipWatch watchOneFlight(uint64_t seed, int frames) {
  Harness h({.startScene = "world_1",
             .seed = seed,
             .settingsFile = {{"soundOn", false}, {"musicOn", false}, {"RateAppInAppStore", true}}});
  Autopilot pilot(h.engine());
  ShipWatch w;
  bool active = false;
  int destroyedAt = -1;
  eng::Vec2 last{};
  for (int i = 0; i < frames; ++i) {
    pilot.tick();
    h.frames(1);
    auto* ship = h.image("mother_ship.png");
    auto* bar = healthBar(h);
    if (!ship || !bar) return w;
    bool waiting = ship->x() == 900 && ship->y() == 0;
    if (!waiting) {
      w.entered = active = true;
      last = {ship->x(), ship->y()};
      if (bar->xScale() < 1) w.hurt = true;
      if (sameColour(bar->fill, 255, 255, 0)) w.yellow = true;
      if (sameColour(bar->fill, 255, 0, 0)) w.red = true;
    } else if (active && !w.destroyed && w.hurt && bar->xScale() == 1) {
      // Back off screen with its health full again, in the frame it blew up.
      w.destroyed = true;
      destroyedAt = i;
      auto* boom = h.image("explosion.png");
      w.exploded = boom && boom->isVisible() && boom->xScale() == 3 && std::abs(boom->x() - last.x) <= 1 &&
                   std::abs(boom->y() - last.y) <= 6;
      auto* ball = h.image("e_ball.png");
      w.shielded = ball && ball->isVisible();
    }
    if (w.destroyed && i == destroyedAt + 1) {
      w.waitsAgain = waiting || ship->x() == 899;  // it may roll a new entry at once
    }
    if (!pilot.flying() && w.destroyed && i > destroyedAt + 1) break;
  }
  return w;
}

// Rockets fired from the jet's column reach the mothership's: a player who keeps shooting wears it down
// through yellow and red, blows it up, gets the shield for it and sees the ship go back to wait.
TEST(Mothership, APlayerCanShootItDown) {
  int shotDown = 0;
  for (uint64_t seed = 1; seed <= 12 && shotDown == 0; ++seed) {
    ShipWatch w = watchOneFlight(seed, 7200);
    if (!w.destroyed) continue;
    SCOPED_TRACE(seed);
    ++shotDown;
    EXPECT_TRUE(w.entered && w.hurt);
    EXPECT_TRUE(w.yellow);
    EXPECT_TRUE(w.red);
    EXPECT_TRUE(w.exploded);
    EXPECT_TRUE(w.shielded);
    EXPECT_TRUE(w.waitsAgain);
  }
  EXPECT_EQ(shotDown, 1);
}

}  // namespace
}  // namespace skarvel::test
