/*
 * Turns the rows of the world's entry into moving pictures with static bodies, then shifts each
 * one by its row's step every frame, turning it and, where the row asks, riding it on a sine wave.
 * makeObstacles has to run before attachObstacleCrash, which hooks the crash handler onto the
 * bodies made there. The obstacles keep pointers to their rows, so the entry must outlive them.
 */
#include "flight/obstacles.h"

#include <cmath>

#include "engine/core/random.h"
#include "flight/body_kind.h"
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
  for (const ObstacleRow& row : s.entry->obstacles) {
    Obstacle& o = items.emplace_back();
    o.row = &row;
    o.image = eng::newImage(row.image);
    // Placed by the top-left corner; from here on it moves and turns about its centre.
    o.image->setPosition(row.startLeft + o.image->width() / 2, row.startTop + o.image->height() / 2);
    o.image->myName = row.tag;
    s.ctx->physics().addBody(*o.image, {.type = eng::BodyType::Static,
                                        .density = 1,
                                        .bounce = 0.1,
                                        .friction = 2,
                                        .radius = row.radius,
                                        .kind = bits(row.kind)});
    if (row.waves) startWave(o, o.image->y());
  }
  // Steps are made once the vector no longer moves: they point at their obstacle.
  for (Obstacle& o : items) {
    Obstacle* op = &o;
    o.step = eng::makeFrameHandler(o.row->tag, [op] { stepObstacle(*op); });
  }
}

void attachObstacleCrash(FlightScene& s) {
  for (Obstacle& o : s.obstacles.items) o.image->body()->addCollision(s.crash.handler);
}

void stepObstacle(Obstacle& o) {
  const ObstacleRow& row = *o.row;
  eng::Image& img = *o.image;
  if (img.x() < -50) {
    int y = eng::randomRange(row.reentryY.lo, row.reentryY.hi);
    img.setPosition(row.reentryX, y);
    if (row.waves) startWave(o, y);
    return;
  }
  img.setX(img.x() - row.step);
  // Equal ends give a fixed spin and use up no random draw.
  int spin = row.spin.lo == row.spin.hi ? row.spin.lo : eng::randomRange(row.spin.lo, row.spin.hi);
  img.setRotation(img.rotation() + row.spinSign * spin);
  if (row.waves) {
    // At 0.1 radians a frame a full wave takes about 63 frames. With baseY 200 and amplitude 50, y
    // swings between 150 and 250.
    o.phase += 0.1;
    img.setY(o.amplitude * std::sin(o.phase) + o.baseY);
  }
}

}  // namespace skarvel::flight
