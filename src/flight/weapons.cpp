#include "flight/weapons.h"

#include "app/app.h"
#include "flight/gauges.h"

namespace skarvel::flight {

namespace {
constexpr double kRocketLifeMs = 400;

void setRocketNumber(FlightScene& s, int n) {
  s.specialRocketsLeft = n;
  s.rocketNumber->setText(std::to_string(n));
}
}  // namespace

void makeGunButton(FlightScene& s) {
  s.gunButton = eng::newImage("gun_btn.png");
  s.gunButton->setAnchor(0, 0.5);
  s.gunButton->setPosition(0, 420);
  s.gunButton->hide();
}

void makeShieldBall(FlightScene& s) {
  s.shieldBall = eng::newImage("e_ball.png");
  s.shieldBall->setPosition(150, 250);
  s.shieldBall->setScale(0.1);
  s.shieldBall->hide();
  s.shieldBall->myName = "eBall";
  // The radius is the shield's reach, whatever the picture's scale.
  s.ctx->physics().addBody(
      *s.shieldBall,
      {.type = eng::BodyType::Dynamic, .density = 1, .bounce = 0.1, .friction = 2, .radius = 60});
  s.shieldBallPreSolve = eng::makePreSolve([](const eng::PreSolveEvent& e) {
    if (e.other->myName == "fireBall") e.contact->setEnabled(false);
  });
  s.shieldBall->body()->addPreSolve(s.shieldBallPreSolve);
}

void attachGunHandler(FlightScene& s) {
  FlightScene* sp = &s;
  eng::Image* gun = s.gunButton.get();
  s.gunButton->setTouchHandler([sp, gun](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      gun->setScale(1.1);
      sp->jet->setRotation(-3);
    } else if (e.phase == eng::TouchPhase::Ended) {
      gun->setScale(1);
      sp->app->playEffect(sp->app->sounds.laserSound);
      sp->jet->setRotation(0);
      fireRocket(*sp);
    }
  });
}

void fireRocket(FlightScene& s) {
  auto rocket = eng::newImage(s.currentRocketImage);
  rocket->setPosition(s.jet->x(), s.jet->y());
  s.group->insert(rocket);
  eng::Body* body = s.ctx->physics().addBody(*rocket, {.type = eng::BodyType::Dynamic});
  body->applyForce(1000, 0, rocket->x(), rocket->y());
  rocket->myName = "fireBall";
  // Each rocket has its own timer; the timer, not the rocket, holds the reference.
  s.ctx->timers.after(kRocketLifeMs, [rocket] { rocket->removeSelf(); });

  if (s.currentRocketImage == kSpecialRocket) setRocketNumber(s, s.specialRocketsLeft - 1);
  // After every shot, normal ones too.
  if (s.specialRocketsLeft < 1) {
    s.currentRocketImage = s.app->settings().stringOr("RocketImage", "rocket_one.png");
    s.rocketIcon->setAlpha(0.5);
  }
}

void armSpecialRockets(FlightScene& s) {
  s.currentRocketImage = kSpecialRocket;
  setRocketNumber(s, int(s.app->settings().quantityOr("TwoBulletQuantity", 0)));
  s.rocketIcon->setAlpha(1);
}

void attachJetFilter(FlightScene& s) {
  s.jetPreSolve = eng::makePreSolve([](const eng::PreSolveEvent& e) {
    const std::string& tag = e.other->myName;
    if (tag == "fireBall" || tag == "eBall" || tag == "fuelGallon") e.contact->setEnabled(false);
  });
  s.jet->body()->addPreSolve(s.jetPreSolve);
}

void shieldBallFollowsJet(FlightScene& s) {
  s.shieldBall->setPosition(s.jet->x(), s.jet->y());
  // Carry the jet's velocity as well, or the gravity the ball gathers would pull it off the jet during each
  // step, further every frame.
  eng::Body* ball = s.shieldBall->body();
  eng::Body* jet = s.jet->body();
  if (ball && jet) {
    double vx, vy;
    jet->linearVelocity(vx, vy);
    ball->setLinearVelocity(vx, vy);
  }
}

void shieldOn(FlightScene& s) {
  s.shieldBall->show();
  refillShield(s);
  s.ctx->tweens.cancel(s.shieldGrow);
  s.shieldGrow = s.ctx->tweens.to(s.shieldBall, {.xScale = 1, .yScale = 1}, 1000);
}

}  // namespace skarvel::flight
