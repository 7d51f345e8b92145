#include "flight/jet.h"

#include "flight/body_kind.h"
#include "flight/designed_jet.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
// The fly button's push, upwards. In the physics world's units a density-1 circle of radius 26 (the heaviest
// jet) weighs pi*(26/30)^2*9.8 = 23.1 N and one of radius 18 (the lightest) 11.1 N, so 50 N lifts every jet
// and the jet sinks once it lets go.
constexpr double kThrust = 50;
}  // namespace

void makeFlyButton(FlightScene& s) {
  s.jet.flyButton = eng::newImage("flyBtn.png");
  s.jet.flyButton->control = "control.fly";
  s.jet.flyButton->setPosition(740, 420);
}

void makeBoundStrip(FlightScene& s) {
  auto& strip = s.jet.boundStrip;
  strip = eng::newImage("error.png");
  // Left and top edges at 0; it stretches about its centre from there.
  strip->setPosition(strip->width() / 2, strip->height() / 2);
  strip->hide();
}

void makeArrowAndEgt(FlightScene& s) {
  Jet& j = s.jet;
  j.arrow = eng::newImage("arrow.png");
  j.arrow->setPosition(735, 315);
  j.egtDial = eng::newImage("aircraft_egt.png");
  j.egtDial->setScale(0.8);
  j.egtDial->setPosition(400, 410);
  j.egtNeedle = eng::newImage("aircraft_egt_arrow.png");
  j.egtNeedle->setScale(0.8);
  j.egtNeedle->setPosition(400, 430);
}

void makeJet(FlightScene& s) {
  Jet& j = s.jet;
  if (s.entry->designedJet) {
    // A still picture at a fixed size: no sheet animation, and the upgrade's picture scale does not apply.
    StillJetPicture p = loadDesignedJet(*s.app, s.entry->designedJetFile);
    j.sprite = eng::newSprite(p.picture, p.width, p.height, {{"still", 1, 1, 1000, 1}});
    j.sprite->setScale(kDesignedJetW / p.width, kDesignedJetH / p.height);
    j.animated = false;
  } else {
    j.sprite = eng::newSprite(j.sheet, 133, 41, {{"jets", 1, 4, 1000, 0}});
    j.sprite->setScale(j.scale);
  }
  j.sprite->setPosition(100, 480);
  j.sprite->setFrame(1);
  j.sprite->myName = "jet";
  // The radius stays the upgrade's, whatever the picture's scale: a lighter jet is a smaller circle.
  eng::Body* body = s.ctx->physics().addBody(*j.sprite, {.type = eng::BodyType::Static,
                                                         .density = 1,
                                                         .bounce = 0.1,
                                                         .friction = 2,
                                                         .radius = j.heaviness,
                                                         .kind = bits(BodyKind::Jet)});
  body->setLinearVelocity(0, 0);
  body->setAngularVelocity(0);

  // The glide keeps placing the jet for its full second, even once GO has let physics take over.
  j.intro = s.ctx->tweens.to(j.sprite, {.x = 150, .y = 250}, 1000, eng::Easing::Linear);

  Jet* jp = &j;
  eng::Sprite* jet = j.sprite.get();
  j.thrustStep = eng::makeFrameHandler("thrust", [jp, jet] {
    if (!jp->canThrust) return;
    if (eng::Body* b = jet->body()) b->applyForce(0, -kThrust, jet->x(), jet->y());
  });

  // No touch focus: a release off the button never reaches it, and the thrust stays on with the pressed
  // look, which is why this is not the standard press.
  eng::SceneContext* ctx = s.ctx;
  eng::Image* fly = j.flyButton.get();
  eng::Image* arrow = j.arrow.get();
  j.flyButton->setTouchHandler([ctx, jp, fly, arrow](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      ctx->frames.add(jp->thrustStep);
      arrow->setRotation(180);
      fly->setScale(1.1);
    } else if (e.phase == eng::TouchPhase::Ended) {
      ctx->frames.remove(jp->thrustStep);
      arrow->setRotation(0);
      fly->setScale(1);
    }
  });
}

void attachJetFilter(FlightScene& s) {
  s.jet.filter = eng::makePreSolve([](const eng::PreSolveEvent& e) {
    BodyKind k = kindOf(e.other);
    // The obstacles crash the jet through their collision listener; they neither push nor stop it. Rockets
    // and the shield ball never meet it.
    if (k == BodyKind::FuelGallon || k == BodyKind::Obstacle) e.contact->setEnabled(false);
  });
  s.jet.sprite->body()->addPreSolve(s.jet.filter);
}

void boundWarningCheck(FlightScene& s) {
  if (!s.entry->boundWarning) return;
  auto& strip = *s.jet.boundStrip;
  double y = s.jet.sprite->y();
  if (y > 400) {
    strip.setXScale(800);
    strip.setY(445);
    strip.show();
    strip.setRotation(180);
  } else {
    strip.hide();
    strip.setRotation(0);
  }
  if (y < 50) {
    strip.setXScale(800);
    strip.setY(35);
    strip.show();
  } else if (y > 50 && y < 400) {
    strip.hide();
  }
}

void rotationClamp(FlightScene& s) {
  auto& jet = *s.jet.sprite;
  double r = jet.rotation();
  if (r >= -3 && r <= 0) return;
  jet.setRotation(0);
  if (eng::Body* b = jet.body()) {
    b->setLinearVelocity(0, 0);
    b->setAngularVelocity(0);
  }
  jet.setX(150);
}

void egtNeedleCheck(FlightScene& s) { s.jet.egtNeedle->setRotation(-s.jet.sprite->y() / 10); }

}  // namespace skarvel::flight
