#include "flight/weapons.h"

#include "app/app.h"
#include "engine/widgets/button.h"
#include "flight/body_kind.h"
#include "flight/flight_scene.h"
#include "settings/checked.h"

namespace skarvel::flight {

namespace {
constexpr double kRocketLifeMs = 400;

void setRocketsLeft(FlightScene& s, int n) {
  s.weapons.specialRocketsLeft = n;
  showRocketsLeft(s, n);
}
}  // namespace

void makeGunButton(FlightScene& s) {
  auto& gun = s.weapons.gunButton;
  gun = eng::newImage("gun_btn.png");
  gun->control = "control.gun";
  gun->setAnchor(0, 0.5);
  gun->setPosition(0, 420);
  gun->hide();
}

void attachGunHandler(FlightScene& s) {
  FlightScene* sp = &s;
  // Grows while held and tilts the jet; fires on a release on the button. A press given up elsewhere
  // puts both back and fires nothing.
  eng::makePressable(*s.weapons.gunButton,
                     [sp] {
                       sp->app->playEffect(sp->app->sounds.laserSound);
                       sp->jet.sprite->setRotation(0);
                       fireRocket(*sp);
                     },
                     {.rest = 1,
                      .pressed = 1.1,
                      .onBegan = [sp] { sp->jet.sprite->setRotation(-3); },
                      .onGivenUp = [sp] { sp->jet.sprite->setRotation(0); }});
}

void fireRocket(FlightScene& s) {
  Weapons& w = s.weapons;
  eng::Sprite& jet = *s.jet.sprite;
  auto rocket = eng::newImage(w.currentRocketImage);
  rocket->setPosition(jet.x(), jet.y());
  s.group->insert(rocket);
  eng::Body* body = s.ctx->physics().addBody(
      *rocket, {.type = eng::BodyType::Dynamic, .kind = bits(BodyKind::Rocket), .passes = kRocketPasses});
  body->applyForce(1000, 0, rocket->x(), rocket->y());
  rocket->myName = "fireBall";
  // Each rocket has its own timer; the timer, not the rocket, holds the reference.
  s.ctx->timers.after(kRocketLifeMs, [rocket] { rocket->removeSelf(); });

  if (w.currentRocketImage == kSpecialRocket) setRocketsLeft(s, w.specialRocketsLeft - 1);
  // After every shot, normal ones too.
  if (w.specialRocketsLeft < 1) {
    w.currentRocketImage = s.app->pictureSetting("RocketImage");
    showRocketsArmed(s, false);
  }
}

void armSpecialRockets(FlightScene& s) {
  s.weapons.currentRocketImage = kSpecialRocket;
  setRocketsLeft(s, settings::readInt(s.app->settings(), "TwoBulletQuantity"));
  showRocketsArmed(s, true);
}

bool specialRocketsSpent(const FlightScene& s) {
  return s.app->pictureSetting("RocketImage") == s.weapons.currentRocketImage;
}

}  // namespace skarvel::flight
