#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"
#include "flight/gauges.h"

namespace skarvel::flight {

struct FlightScene;

// The shield: a ball round the jet that destroys the UFOs it touches while it is shown, and its bar.
struct Shield {
  double tickMs = 150;
  // The ball's body is always there; only a shown ball destroys. It shows "e_ball.png", or "e_ball_Red.png"
  // below a quarter.
  std::shared_ptr<eng::Image> ball;
  eng::TweenId grow = 0;
  std::shared_ptr<eng::Rect> bar;
  int hundredths = kFull;
  eng::TimerId timer = 0;
  eng::Tweens* tweens = nullptr;

  bool up() const { return ball && ball->isVisible(); }
  // The shield pickup and a destroyed mothership: the ball grows in and the bar is full and shown.
  void on();
  // Bar colour and ball look; below a tenth the shield ends.
  void check();
  // The ball onto the jet, carrying its velocity.
  void followJet(eng::DisplayObject& jet);

 private:
  void refill();
  void setBallLook(Band band);
};

// The ball, hidden and small, with its body.
void makeShieldBall(FlightScene& s);
// The shield bar, hidden until the first shield.
void makeShieldBar(FlightScene& s);
// A hundredth less every tick while the jet flies and the bar shows.
void startShieldTimer(FlightScene& s);

}  // namespace skarvel::flight
