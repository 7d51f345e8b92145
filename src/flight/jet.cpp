#include "flight/jet.h"

namespace skarvel::flight {

void makeFlyButton(FlightScene& s) {
  s.flyButton = eng::newImage("flyBtn.png");
  s.flyButton->setPosition(740, 420);
}

void makeBoundStrip(FlightScene& s) {
  s.boundStrip = eng::newImage("error.png");
  // Left and top edges at 0; it stretches about its centre from there.
  s.boundStrip->setPosition(s.boundStrip->width() / 2, s.boundStrip->height() / 2);
  s.boundStrip->hide();
}

void makeArrowAndEgt(FlightScene& s) {
  s.arrow = eng::newImage("arrow.png");
  s.arrow->setPosition(735, 315);
  s.egtDial = eng::newImage("aircraft_egt.png");
  s.egtDial->setScale(0.8);
  s.egtDial->setPosition(400, 410);
  s.egtNeedle = eng::newImage("aircraft_egt_arrow.png");
  s.egtNeedle->setScale(0.8);
  s.egtNeedle->setPosition(400, 430);
}

void makeJet(FlightScene& s) {
  s.jet = eng::newSprite(s.jetSheet, 133, 41, {{"jets", 1, 4, 1000, 0}});
  s.jet->setPosition(100, 480);
  s.jet->setFrame(1);
  s.jet->setScale(s.jetScale);
  s.jet->myName = "jet";
  // The radius stays the upgrade's, whatever the picture's scale: a lighter jet is a smaller circle.
  eng::Body* body = s.ctx->physics().addBody(
      *s.jet,
      {.type = eng::BodyType::Static, .density = 1, .bounce = 0.1, .friction = 2, .radius = s.jetHeaviness});
  body->setLinearVelocity(0, 0);
  body->setAngularVelocity(0);
  s.jetCollided = false;

  // The glide keeps placing the jet for its full second, even once GO has let physics take over.
  s.jetIntro = s.ctx->tweens.to(s.jet, {.x = 150, .y = 250}, 1000, eng::Easing::Linear);

  FlightScene* sp = &s;
  eng::Sprite* jet = s.jet.get();
  s.thrustStep = eng::makeFrameHandler("thrust", [sp, jet] {
    if (!sp->canThrust) return;
    if (eng::Body* b = jet->body()) b->applyForce(0, -50, jet->x(), jet->y());
  });

  // No touch focus: a release off the button never reaches it, and the thrust stays on.
  eng::Image* fly = s.flyButton.get();
  eng::Image* arrow = s.arrow.get();
  s.flyButton->setTouchHandler([sp, fly, arrow](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      sp->ctx->frames.add(sp->thrustStep);
      arrow->setRotation(180);
      fly->setScale(1.1);
    } else if (e.phase == eng::TouchPhase::Ended) {
      sp->ctx->frames.remove(sp->thrustStep);
      arrow->setRotation(0);
      fly->setScale(1);
    }
  });
}

void boundWarningCheck(FlightScene& s) {
  if (!s.entry->boundWarning) return;
  auto& strip = *s.boundStrip;
  double y = s.jet->y();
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
  auto& jet = *s.jet;
  double r = jet.rotation();
  if (r >= -3 && r <= 0) return;
  jet.setRotation(0);
  if (eng::Body* b = jet.body()) {
    b->setLinearVelocity(0, 0);
    b->setAngularVelocity(0);
  }
  jet.setX(150);
}

void egtNeedleCheck(FlightScene& s) { s.egtNeedle->setRotation(-s.jet->y() / 10); }

}  // namespace skarvel::flight
