#include "flight/gauges.h"

#include "app/app.h"

namespace skarvel::flight {

namespace {
constexpr int kFull = 100;

bool jetFlying(const FlightScene& s) {
  eng::Body* b = s.jet ? s.jet->body() : nullptr;
  return !s.paused && b && b->isDynamic();
}

std::shared_ptr<eng::Rect> bar(double left, double top) {
  auto r = eng::newRect(left, top, 100, 11);
  r->setAnchor(0, 0);
  r->setPosition(left, top);
  r->setFill(0, 255, 0);
  return r;
}

void setBallLook(FlightScene& s, Band band) {
  if (!s.shieldBall) return;
  if (band == Band::Red)
    s.shieldBall->setFile("e_ball_Red.png");
  else if (band != Band::Unchanged)
    s.shieldBall->setFile("e_ball.png");
}
}  // namespace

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

void makeGauges(FlightScene& s) {
  s.shieldBar = bar(125, 450);
  s.shieldBar->hide();

  s.fuelIcon = eng::newImage("fuel_gallon.png");
  s.fuelIcon->setScale(0.6, 0.5);
  s.fuelIcon->setPosition(20, 90);
  s.fuelBar = bar(40, 85);

  s.noFuelWarning = eng::newSprite("no_fuel.png", 541, 73, {{"noFuels", 1, 2, 1000, 0}});
  s.noFuelWarning->setScale(0.9);
  s.noFuelWarning->setPosition(400, 240);
  s.noFuelWarning->hide();
  s.noFuelWarning->play();

  s.fuelHundredths = kFull;
  s.shieldHundredths = kFull;
}

void startGaugeTimers(FlightScene& s) {
  FlightScene* sp = &s;
  s.timerFuel = s.ctx->timers.every(s.fuelTime, [sp] {
    if (!jetFlying(*sp) || sp->fuelHundredths <= 0) return;
    --sp->fuelHundredths;
    showFraction(*sp->fuelBar, sp->fuelHundredths);
  });
  s.timerShield = s.ctx->timers.every(s.shieldTime, [sp] {
    if (!jetFlying(*sp) || sp->shieldHundredths <= 0 || !sp->shieldBar->isVisible()) return;
    --sp->shieldHundredths;
    showFraction(*sp->shieldBar, sp->shieldHundredths);
  });
}

void fuelCheck(FlightScene& s) {
  colourBar(*s.fuelBar, s.fuelHundredths, 75, 50);
  if (s.fuelHundredths < 1 && s.canThrust) s.canThrust = false;
  if (s.fuelHundredths < 25 && s.canThrust) s.noFuelWarning->show();
}

void shieldCheck(FlightScene& s) {
  setBallLook(s, colourBar(*s.shieldBar, s.shieldHundredths, 75, 25));
  if (s.shieldHundredths < 10) {
    // The fraction stays where it fell until the next shield; the timer only lowers a shown bar.
    if (s.shieldBall) {
      s.shieldBall->setScale(0.1);
      s.shieldBall->hide();
    }
    s.shieldBar->hide();
  }
}

void refillFuel(FlightScene& s) {
  s.fuelHundredths = kFull;
  showFraction(*s.fuelBar, kFull);
  colourBar(*s.fuelBar, kFull, 75, 50);
  s.noFuelWarning->hide();
}

void refillShield(FlightScene& s) {
  s.shieldHundredths = kFull;
  showFraction(*s.shieldBar, kFull);
  setBallLook(s, colourBar(*s.shieldBar, kFull, 75, 25));
  s.shieldBar->show();
}

}  // namespace skarvel::flight
