#include "flight/obstacles.h"

#include <cmath>

#include "engine/core/random.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
void startWave(Obstacle& o, double baseY) {
  o.baseY = baseY;
  o.amplitude = eng::randomRange(20, 100);
  o.phase = eng::randomRange(1, 360);
}
}  // namespace

void makeObstacles(FlightScene& s) {
  auto& items = s.obstacles.items;
  items.clear();
  items.reserve(s.entry->obstacles.size());
  for (const ObstacleSpec& spec : s.entry->obstacles) {
    Obstacle& o = items.emplace_back();
    o.spec = &spec;
    o.image = eng::newImage(spec.image);
    // Placed by the top-left corner; from here on it moves and turns about its centre.
    o.image->setPosition(spec.startLeft + o.image->width() / 2, spec.startTop + o.image->height() / 2);
    o.image->myName = spec.tag;
    s.ctx->physics().addBody(
        *o.image,
        {.type = eng::BodyType::Static, .density = 1, .bounce = 0.1, .friction = 2, .radius = spec.radius});
    o.filter = eng::makePreSolve([](const eng::PreSolveEvent& e) {
      if (e.other->myName == "fireBall") e.contact->setEnabled(false);
    });
    o.image->body()->addPreSolve(o.filter);
    if (spec.waves) startWave(o, o.image->y());
  }
  // Steps are made once the vector no longer moves: they point at their obstacle.
  for (Obstacle& o : items) {
    Obstacle* op = &o;
    o.step = eng::makeFrameHandler(o.spec->tag, [op] { stepObstacle(*op); });
  }
}

void attachObstacleCrash(FlightScene& s) {
  for (Obstacle& o : s.obstacles.items) o.image->body()->addCollision(s.crash.handler);
}

void stepObstacle(Obstacle& o) {
  const ObstacleSpec& spec = *o.spec;
  eng::Image& img = *o.image;
  if (img.x() < -50) {
    int y = eng::randomRange(spec.reentryY.lo, spec.reentryY.hi);
    img.setPosition(spec.reentryX, y);
    if (spec.waves) startWave(o, y);
    return;
  }
  img.setX(img.x() - spec.step);
  int spin = spec.spin.lo == spec.spin.hi ? spec.spin.lo : eng::randomRange(spec.spin.lo, spec.spin.hi);
  img.setRotation(img.rotation() + spec.spinSign * spin);
  if (spec.waves) {
    o.phase += 0.1;
    img.setY(o.amplitude * std::sin(o.phase) + o.baseY);
  }
}

}  // namespace skarvel::flight
