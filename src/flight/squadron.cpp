/*
 * Flies three UFOs leftwards on sine waves and settles what happens when something overlaps them.
 * A rocket or a raised shield kills one, which counts the kill, starts an explosion and hides the
 * sprite. The hidden UFO keeps its body and goes on drifting until it passes x -50, where step
 * brings it back shown, on a new path and with the crash handler that detachCrashFromHiddenUfos
 * may have taken off.
 */
#include "flight/squadron.h"

#include <cmath>

#include "engine/core/random.h"
#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
constexpr const char* kStepNames[3] = {"ufo1", "ufo2", "ufo3"};
constexpr const char* kSequences[3] = {"UFOOnes", "UFOTwos", "UFOThrees"};
constexpr double kStartX[3] = {1000, 1300, 1600};

void newPath(Ufo& u) {
  u.amp = eng::randomRange(20, 100);
  u.angle = eng::randomRange(1, 360);  // radians, not degrees
}

void step(FlightScene& s, Ufo& u) {
  eng::Sprite& ufo = *u.sprite;
  if (ufo.x() < -50) {
    int y = eng::randomRange(90, 400);
    ufo.setPosition(800, y);
    u.initY = y;
    newPath(u);
    ufo.show();
    ufo.body()->addCollision(s.crash.handler);
    return;
  }
  // The wave swings about initY: re-entering at 400 with amp 100, the UFO stays between 300 and
  // 500.
  u.angle += 0.1;
  ufo.setPosition(ufo.x() - s.objectSpeed, u.amp * std::sin(u.angle) + u.initY);
}

void kill(FlightScene& s, Ufo& u) {
  addKill(s);
  startExplosion(s, u.sprite->x(), u.sprite->y(), 1);
  u.sprite->hide();
}

void preSolve(FlightScene& s, Ufo& u, const eng::PreSolveEvent& e) {
  BodyKind k = kindOf(e.other);
  // Read once, before kill hides the sprite. An overlap lasts several physics steps, and this
  // keeps the later ones from counting the same kill again.
  bool alive = u.sprite->isVisible();
  if (k == BodyKind::Rocket) {
    e.contact->setEnabled(false);
    // The rocket flies on; later steps of the same overlap find the UFO already hidden.
    if (alive) kill(s, u);
    u.sprite->hide();
  } else if (k == BodyKind::Jet) {
    // The crash comes from the crash handler's "began"; the jet itself passes through.
    e.contact->setEnabled(false);
  } else if (k == BodyKind::ShieldBall) {
    // The ball's body exists even with the shield down, so the contact is dropped either way and
    // only a raised shield kills.
    e.contact->setEnabled(false);
    if (alive && s.shield.up()) kill(s, u);
  }
}
}  // namespace

void makeSquadron(FlightScene& s) {
  FlightScene* sp = &s;
  for (int i = 0; i < 3; ++i) {
    Ufo& u = s.squadron.ufos[i];
    // The UFOs sit in a fixed array inside the scene, so this pointer stays good for the listener
    // and the frame step as long as the scene stays in place.
    Ufo* up = &u;
    u.sprite = eng::newSprite(s.entry->ufoSheet, 93, 50, {{kSequences[i], 1, 3, 1000, 0}});
    u.sprite->setPosition(kStartX[i], 100);
    u.sprite->play();
    u.initY = 100;
    newPath(u);
    s.ctx->physics().addBody(*u.sprite, {.type = eng::BodyType::Static,
                                         .density = 1,
                                         .bounce = 0.1,
                                         .friction = 2,
                                         .kind = bits(BodyKind::Ufo)});
    u.preSolve = eng::makePreSolve([sp, up](const eng::PreSolveEvent& e) { preSolve(*sp, *up, e); });
    u.sprite->body()->addPreSolve(u.preSolve);
    u.step = eng::makeFrameHandler(kStepNames[i], [sp, up] { step(*sp, *up); });
  }
}

void detachCrashFromHiddenUfos(FlightScene& s) {
  for (auto& u : s.squadron.ufos)
    if (!u.sprite->isVisible()) u.sprite->body()->removeCollision(s.crash.handler);
}

}  // namespace skarvel::flight
