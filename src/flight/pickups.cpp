#include "flight/pickups.h"

#include <cmath>

#include "app/app.h"
#include "engine/core/random.h"
#include "flight/gauges.h"
#include "flight/weapons.h"

namespace skarvel::flight {

namespace {
constexpr const char* kCoinFiles[3] = {"coin_50.png", "coin_100.png", "coin_500.png"};
constexpr const char* kCoinStepNames[3] = {"coin_50", "coin_100", "coin_500"};

std::string wholeNumber(double v) { return std::to_string((long long)std::llround(v)); }

int randomIn(IntRange r) { return eng::randomRange(r.lo, r.hi); }

// Pickups are placed by their top-left corner at first; from then on by their centres.
std::shared_ptr<eng::Image> pickup(FlightScene& s, const std::string& file, double left, double top,
                                   double rotation = 0, double radius = 0) {
  auto img = eng::newImage(file);
  img->setPosition(left + img->width() / 2, top + img->height() / 2);
  img->setRotation(rotation);
  s.ctx->physics().addBody(
      *img, {.type = eng::BodyType::Static, .density = 1, .bounce = 0.1, .friction = 2, .radius = radius});
  return img;
}

// The step of every pickup and coin: drift left, and come back on the right once past x -50.
template <class Return>
eng::FrameHandler driftStep(FlightScene& s, const char* name, eng::DisplayObject* item, Return comeBack) {
  FlightScene* sp = &s;
  return eng::makeFrameHandler(name, [sp, item, comeBack] {
    if (item->x() < -50)
      comeBack();
    else
      item->setX(item->x() - sp->objectSpeed);
  });
}

// A rocket passes through every pickup; the jet's touch is the pickup's own business.
eng::PreSolveListener onJetTouch(std::function<void()> touched) {
  return eng::makePreSolve([touched = std::move(touched)](const eng::PreSolveEvent& e) {
    const std::string& tag = e.other->myName;
    if (tag == "fireBall") {
      e.contact->setEnabled(false);
    } else if (tag == "jet") {
      e.contact->setEnabled(false);
      touched();
    }
  });
}
}  // namespace

void makeCounters(FlightScene& s) {
  s.rocketIcon = eng::newImage(kSpecialRocket);
  s.rocketIcon->setScale(0.8);
  s.rocketIcon->setRotation(-50);
  s.rocketIcon->setAlpha(0.5);
  s.rocketIcon->setPosition(550, 40);
  s.rocketNumber = eng::newText("0", 600, 40, "Antonio", 24);
  s.rocketNumber->setAnchor(0, 0.5);
  s.rocketNumber->setPosition(600, 40);

  s.coinIcon = eng::newImage("gold.png");
  s.coinIcon->setScale(0.6);
  s.coinIcon->setPosition(20, 55);
  s.coinNumber = eng::newText(wholeNumber(s.app->settings().numberOr("Coin", 0)), 40, 55, "Antonio", 20);
  s.coinNumber->setAnchor(0, 0.5);
  s.coinNumber->setPosition(40, 55);
}

void makePickups(FlightScene& s) {
  FlightScene* sp = &s;
  const WorldEntry* entry = s.entry;

  s.rocketPack = pickup(s, kSpecialRocket, 3000, 300, -50);
  s.shieldPickup = pickup(s, "e_ball0.png", 1600, 300);
  s.fuelGallon = pickup(s, "fuel_gallon.png", 2000, 200);
  s.fuelGallon->myName = "fuelGallon";
  s.coins[0] = pickup(s, kCoinFiles[0], 200, 300, 0, 25);
  s.coins[1] = pickup(s, kCoinFiles[1], 400, 300, 0, 25);
  s.coins[2] = pickup(s, kCoinFiles[2], entry->bigCoinStartX, entry->bigCoinStartY, 0, 25);

  eng::Image* pack = s.rocketPack.get();
  eng::Image* shield = s.shieldPickup.get();
  eng::Image* gallon = s.fuelGallon.get();

  s.rocketPackStep = driftStep(s, "rocketPack", pack, [sp, pack, entry] {
    int x = eng::randomRange(800, 1500);  // x is drawn before y, whatever the compiler's argument order
    pack->setPosition(x, randomIn(entry->rocketPackY));
    // Not while special rockets are still armed.
    pack->setVisible(sp->app->settings().equals("RocketImage", sp->currentRocketImage));
  });
  s.shieldPickupStep = driftStep(s, "shieldPickup", shield, [sp, shield, entry] {
    int x = eng::randomRange(800, 10000);
    shield->setPosition(x, randomIn(entry->shieldPickupY));
    shield->setVisible(!sp->shieldBall->isVisible());
  });
  s.fuelGallonStep = driftStep(s, "fuelGallon", gallon, [gallon, entry] {
    gallon->setPosition(2000, randomIn(entry->fuelGallonY));
    gallon->show();
  });
  for (int i = 0; i < 3; ++i) {
    eng::Image* coin = s.coins[i].get();
    s.coinSteps[i] = driftStep(s, kCoinStepNames[i], coin, [coin, entry] {
      coin->show();
      int x = eng::randomRange(400, 1500);
      coin->setPosition(x, randomIn(entry->coinsY));
    });
  }

  s.rocketPackPreSolve = onJetTouch([sp, pack] {
    if (!pack->isVisible()) return;
    armSpecialRockets(*sp);
    pack->hide();
  });
  s.shieldPickupPreSolve = onJetTouch([sp, shield] {
    if (!shield->isVisible()) return;
    shieldOn(*sp);
    shield->hide();
  });
  s.fuelGallonPreSolve = onJetTouch([sp, gallon] {
    refillFuel(*sp);
    gallon->hide();
  });
  pack->body()->addPreSolve(s.rocketPackPreSolve);
  shield->body()->addPreSolve(s.shieldPickupPreSolve);
  gallon->body()->addPreSolve(s.fuelGallonPreSolve);
  for (int i = 0; i < 3; ++i) {
    eng::Image* coin = s.coins[i].get();
    s.coinPreSolve[i] = onJetTouch([coin] { coin->hide(); });
    coin->body()->addPreSolve(s.coinPreSolve[i]);
  }
}

void attachCoinPayers(FlightScene& s) {
  FlightScene* sp = &s;
  for (int i = 0; i < 3; ++i) {
    eng::Image* coin = s.coins[i].get();
    int pay = kCoinPay[i];
    // "Began" comes before the pre-solve that hides the coin, so a shown coin pays once per pass.
    s.coinPayers[i] = eng::makeCollision([sp, coin, pay](const eng::CollisionEvent& e) {
      if (e.phase != eng::CollisionPhase::Began || e.other->myName != "jet" || !coin->isVisible()) return;
      App& app = *sp->app;
      double total = app.settings().numberOr("Coin", 0) + pay;
      app.settings().set("Coin", total);
      sp->coinNumber->setText(wholeNumber(total));
      app.save();
      app.playEffect(app.sounds.coinSound);
      sp->coinNumber->setScale(2);
      sp->ctx->tweens.cancel(sp->coinNumberBounce);
      sp->coinNumberBounce =
          sp->ctx->tweens.to(sp->coinNumber, {.xScale = 1, .yScale = 1}, 1000, eng::Easing::OutBounce);
    });
    coin->body()->addCollision(s.coinPayers[i]);
  }
}

}  // namespace skarvel::flight
