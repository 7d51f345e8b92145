#include "flight/mothership.h"

#include "app/app.h"
#include "engine/core/random.h"
#include "flight/gauges.h"
#include "flight/weapons.h"

namespace skarvel::flight {

namespace {
constexpr double kWaitX = 900, kWaitY = 0;
constexpr double kColumnX = 625;
constexpr int kSweep = 6;

// One in the number of whole numbers from killCount to 1000; certain from 1000 kills on.
bool rollEntry(const FlightScene& s) {
  if (s.killCount >= FlightScene::killsToComplete) return true;
  return eng::randomRange(s.killCount, FlightScene::killsToComplete) == s.killCount;
}

void ensureBody(FlightScene& s) {
  eng::Image& ship = *s.mothership;
  if (ship.body()) return;
  // Made at the first entry and kept: a waiting ship off screen has nothing to hit.
  eng::Body* b = s.ctx->physics().addBody(ship, {.type = eng::BodyType::Static});
  ship.myName = "motherShip";
  b->addPreSolve(s.mothershipPreSolve);
  if (s.crashHandler) b->addCollision(s.crashHandler);
}

void destroyed(FlightScene& s) {
  eng::Image& ship = *s.mothership;
  shieldOn(s);
  startExplosion(s, ship.x(), ship.y(), 3);
  s.app->playEffect(s.app->sounds.bombOneSound);
  s.healthHundredths = 100;
  showFraction(*s.healthBar, s.healthHundredths);
  ship.setPosition(kWaitX, kWaitY);
  s.mothershipActive = false;
}

void step(FlightScene& s) {
  if (rollEntry(s)) s.mothershipActive = true;
  if (!s.mothershipActive) return;
  eng::Image& ship = *s.mothership;
  double x = ship.x(), y = ship.y();
  if (x > kColumnX) x -= 1;
  y += s.mothershipDirection == 1 ? kSweep : -kSweep;
  ship.setPosition(x, y);
  if (y > 425)
    s.mothershipDirection = 2;
  else if (y < 50)
    s.mothershipDirection = 1;
  ensureBody(s);
  colourBar(*s.healthBar, s.healthHundredths, 75, 50);
  if (s.healthHundredths < 5) destroyed(s);
}
}  // namespace

void makeMothership(FlightScene& s) {
  s.mothership = eng::newImage("mother_ship.png");
  s.mothership->setRotation(180);
  s.mothership->setPosition(kWaitX, kWaitY);
  s.healthBar = eng::newRect(0, 0, 100, 9);
  s.healthBar->setAnchor(0, 1);
  s.healthBar->setFill(0, 255, 0);
  s.healthHundredths = 100;
  placeHealthBar(s);
  FlightScene* sp = &s;
  s.mothershipStep = eng::makeFrameHandler("mothership", [sp] { step(*sp); });
}

void attachMothershipContacts(FlightScene& s) {
  FlightScene* sp = &s;
  // Waits for the body the ship gets at its first entry.
  s.mothershipPreSolve = eng::makePreSolve([sp](const eng::PreSolveEvent& e) {
    if (e.other->myName != "fireBall") return;
    e.contact->setEnabled(false);
    // A hundredth per overlapping step of each rocket. Rockets still flying after the run has ended keep
    // wearing it down with no step left to destroy it; the bar stops at empty.
    if (sp->healthHundredths > 0) --sp->healthHundredths;
    showFraction(*sp->healthBar, sp->healthHundredths);
  });
  if (eng::Body* b = s.mothership->body()) b->addPreSolve(s.mothershipPreSolve);
}

void placeHealthBar(FlightScene& s) {
  s.healthBar->setPosition(s.mothership->x() - 50, s.mothership->y() - 70);
}

}  // namespace skarvel::flight
