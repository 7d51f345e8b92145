#include "flight/mothership.h"

#include "app/app.h"
#include "engine/core/random.h"
#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
constexpr double kWaitX = 900, kWaitY = 0;
constexpr double kColumnX = 625;
constexpr int kSweep = 6;

// One in the number of whole numbers from the kill count to 1000; certain from 1000 kills on.
bool rollEntry(const FlightScene& s) {
  int kills = s.kills.count;
  if (kills >= kKillsToComplete) return true;
  return eng::randomRange(kills, kKillsToComplete) == kills;
}

void ensureBody(FlightScene& s) {
  Mothership& m = s.mothership;
  eng::Image& ship = *m.image;
  if (ship.body()) return;
  // Made at the first entry and kept: a waiting ship off screen has nothing to hit.
  eng::Body* b =
      s.ctx->physics().addBody(ship, {.type = eng::BodyType::Static, .kind = bits(BodyKind::Mothership)});
  ship.myName = "motherShip";
  b->addPreSolve(m.preSolve);
  if (s.crash.handler) b->addCollision(s.crash.handler);
}

void destroyed(FlightScene& s) {
  Mothership& m = s.mothership;
  eng::Image& ship = *m.image;
  s.shield.on();
  startExplosion(s, ship.x(), ship.y(), 3);
  s.app->playEffect(s.app->sounds.bombOneSound);
  m.health = 100;
  showFraction(*m.healthBar, m.health);
  ship.setPosition(kWaitX, kWaitY);
  m.active = false;
}

void step(FlightScene& s) {
  Mothership& m = s.mothership;
  if (rollEntry(s)) m.active = true;
  if (!m.active) return;
  eng::Image& ship = *m.image;
  double x = ship.x(), y = ship.y();
  if (x > kColumnX) x -= 1;
  y += m.direction == Sweep::Down ? kSweep : -kSweep;
  ship.setPosition(x, y);
  if (y > 425)
    m.direction = Sweep::Up;
  else if (y < 50)
    m.direction = Sweep::Down;
  ensureBody(s);
  colourBar(*m.healthBar, m.health, 75, 50);
  if (m.health < 5) destroyed(s);
}
}  // namespace

void makeMothership(FlightScene& s) {
  Mothership& m = s.mothership;
  m.image = eng::newImage("mother_ship.png");
  m.image->setRotation(180);
  m.image->setPosition(kWaitX, kWaitY);
  m.healthBar = eng::newRect(0, 0, 100, 9);
  m.healthBar->setAnchor(0, 1);
  m.healthBar->setFill(0, 255, 0);
  m.health = 100;
  placeHealthBar(s);
  FlightScene* sp = &s;
  m.step = eng::makeFrameHandler("mothership", [sp] { step(*sp); });
}

void attachMothershipContacts(FlightScene& s) {
  Mothership* m = &s.mothership;
  // Waits for the body the ship gets at its first entry.
  m->preSolve = eng::makePreSolve([m](const eng::PreSolveEvent& e) {
    if (kindOf(e.other) != BodyKind::Rocket) return;
    e.contact->setEnabled(false);
    // A hundredth per overlapping step of each rocket. Rockets still flying after the run has ended keep
    // wearing it down with no step left to destroy it; the bar stops at empty.
    if (m->health > 0) --m->health;
    showFraction(*m->healthBar, m->health);
  });
  if (eng::Body* b = m->image->body()) b->addPreSolve(m->preSolve);
}

void placeHealthBar(FlightScene& s) {
  const eng::Image& ship = *s.mothership.image;
  s.mothership.healthBar->setPosition(ship.x() - 50, ship.y() - 70);
}

}  // namespace skarvel::flight
