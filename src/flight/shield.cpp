#include "flight/shield.h"

#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

void Shield::on() {
  ball->show();
  refill();
  tweens->cancel(grow);
  grow = tweens->to(ball, {.xScale = 1, .yScale = 1}, 1000);
}

void Shield::refill() {
  hundredths = kFull;
  showFraction(*bar, kFull);
  setBallLook(colourBar(*bar, kFull, 75, 25));
  bar->show();
}

void Shield::check() {
  setBallLook(colourBar(*bar, hundredths, 75, 25));
  if (hundredths < 10) {
    // The fraction stays where it fell until the next shield; the timer only lowers a shown bar.
    if (ball) {
      ball->setScale(0.1);
      ball->hide();
    }
    bar->hide();
  }
}

void Shield::setBallLook(Band band) {
  if (!ball) return;
  if (band == Band::Red)
    ball->setFile("e_ball_Red.png");
  else if (band != Band::Unchanged)
    ball->setFile("e_ball.png");
}

void Shield::followJet(eng::DisplayObject& jet) {
  ball->setPosition(jet.x(), jet.y());
  // Carry the jet's velocity as well, or the gravity the ball gathers would pull it off the jet during each
  // step, further every frame.
  eng::Body* b = ball->body();
  eng::Body* j = jet.body();
  if (b && j) {
    double vx, vy;
    j->linearVelocity(vx, vy);
    b->setLinearVelocity(vx, vy);
  }
}

void makeShieldBall(FlightScene& s) {
  Shield& sh = s.shield;
  sh.tweens = &s.ctx->tweens;
  sh.ball = eng::newImage("e_ball.png");
  sh.ball->setPosition(150, 250);
  sh.ball->setScale(0.1);
  sh.ball->hide();
  sh.ball->myName = "eBall";
  // The radius is the shield's reach, whatever the picture's scale.
  s.ctx->physics().addBody(*sh.ball, {.type = eng::BodyType::Dynamic,
                                      .density = 1,
                                      .bounce = 0.1,
                                      .friction = 2,
                                      .radius = 60,
                                      .kind = bits(BodyKind::ShieldBall),
                                      .passes = kShieldBallPasses});
}

void makeShieldBar(FlightScene& s) {
  s.shield.bar = makeBar(125, 450);
  s.shield.bar->hide();
  s.shield.hundredths = kFull;
}

void startShieldTimer(FlightScene& s) {
  FlightScene* sp = &s;
  s.shield.timer = s.ctx->timers.every(s.shield.tickMs, [sp] {
    Shield& sh = sp->shield;
    if (!jetFlying(*sp) || sh.hundredths <= 0 || !sh.bar->isVisible()) return;
    --sh.hundredths;
    showFraction(*sh.bar, sh.hundredths);
  });
}

}  // namespace skarvel::flight
