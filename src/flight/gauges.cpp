/*
 * Turns gauge values in hundredths into bar widths and colours, and runs the fuel tank on top of
 * them. A repeating timer drains the tank and narrows its bar; fuelCheck, called from the
 * per-frame checks, recolours the bar and acts on a low or dry tank. Both work on
 * s.fuel.hundredths and need makeFuelGauge to have run first.
 */
#include "flight/gauges.h"

#include "flight/flight_scene.h"

namespace skarvel::flight {

// With edges 75 and 50, 76 is green, 74 and 51 are yellow and 49 is red, while 75 and 50 match no
// test.
Band bandOf(int h, int upperEdge, int lowerEdge) {
  if (h > upperEdge) return Band::Green;
  if (h > lowerEdge && h < upperEdge) return Band::Yellow;
  if (h < lowerEdge) return Band::Red;
  return Band::Unchanged;
}

Band colourBar(eng::Rect& bar, int hundredths, int upperEdge, int lowerEdge) {
  Band b = bandOf(hundredths, upperEdge, lowerEdge);
  if (b == Band::Green) bar.setFill(0, 255, 0);
  if (b == Band::Yellow) bar.setFill(255, 255, 0);
  if (b == Band::Red) bar.setFill(255, 0, 0);
  return b;
}

void showFraction(eng::Rect& bar, int hundredths) { bar.setXScale(hundredths / 100.0); }

std::shared_ptr<eng::Rect> makeBar(double left, double top) {
  auto r = eng::newRect(left, top, 100, 11);
  r->setAnchor(0, 0);
  r->setPosition(left, top);
  r->setFill(0, 255, 0);
  return r;
}

bool jetFlying(const FlightScene& s) {
  eng::Body* b = s.jet.sprite ? s.jet.sprite->body() : nullptr;
  // makeJet gives the jet a static body, so nothing drains until that body turns dynamic.
  return !s.run.paused() && b && b->isDynamic();
}

void makeFuelGauge(FlightScene& s) {
  Fuel& f = s.fuel;
  f.icon = eng::newImage("fuel_gallon.png");
  f.icon->setScale(0.6, 0.5);
  f.icon->setPosition(20, 90);
  f.bar = makeBar(40, 85);

  f.warning = eng::newSprite("no_fuel.png", 541, 73, {{"noFuels", 1, 2, 1000, 0}});
  f.warning->setScale(0.9);
  f.warning->setPosition(400, 240);
  f.warning->hide();
  f.warning->play();

  f.hundredths = kFull;
}

void startFuelTimer(FlightScene& s) {
  FlightScene* sp = &s;
  s.fuel.timer = s.ctx->timers.every(s.fuel.tickMs, [sp] {
    Fuel& f = sp->fuel;
    if (!jetFlying(*sp) || f.hundredths <= 0) return;
    --f.hundredths;
    showFraction(*f.bar, f.hundredths);
  });
}

void fuelCheck(FlightScene& s) {
  Fuel& f = s.fuel;
  colourBar(*f.bar, f.hundredths, 75, 50);
  // Thrust ends before the warning test, so a dry tank does not show the warning afresh; one
  // already shown stays up.
  if (f.hundredths < 1 && s.jet.canThrust) s.jet.canThrust = false;
  if (f.hundredths < 25 && s.jet.canThrust) f.warning->show();
}

void refillFuel(FlightScene& s) {
  Fuel& f = s.fuel;
  f.hundredths = kFull;
  showFraction(*f.bar, kFull);
  colourBar(*f.bar, kFull, 75, 50);
  f.warning->hide();
}

}  // namespace skarvel::flight
