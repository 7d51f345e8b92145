#include "flight/backdrop.h"

#include <cstdint>

namespace skarvel::flight {

namespace {
uint8_t channel(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

std::shared_ptr<eng::Image> makeStrip(FlightScene& s, double centreY) {
  auto strip = eng::newImage("invisiblePng.png");
  strip->setAnchor(0, 0.5);
  strip->setPosition(0, centreY);
  s.ctx->physics().addBody(*strip,
                           {.type = eng::BodyType::Static, .density = 1, .bounce = 0.1, .friction = 2});
  return strip;
}
}  // namespace

void makeColourFill(FlightScene& s) {
  s.colourFill = eng::newRect(0, 0, 800, 480);
  s.colourFill->setAnchor(0, 0);
  s.colourFill->setPosition(0, 0);
  s.colourFill->setFill(channel(s.colorR), channel(s.colorG), channel(s.colorB));
}

void makeStrips(FlightScene& s) {
  s.ceiling = makeStrip(s, -10);
  s.floor = makeStrip(s, 530);
}

void makeLevelLayer(FlightScene& s) {
  // 28 wider than the screen: the wrap lands at 800, not behind the other tile, so the seam drifts.
  auto tile = [&](double left) {
    auto t = eng::newImageRect(s.entry->levelImage, 828, 480);
    t->setAnchor(0, 1);
    t->setPosition(left, 480);
    return t;
  };
  s.tile1 = tile(0);
  s.tile2 = tile(800);
  FlightScene* sp = &s;
  eng::DisplayObject* t1 = s.tile1.get();
  eng::DisplayObject* t2 = s.tile2.get();
  s.tile1Step = eng::makeFrameHandler("tile1", [sp, t1] { stepTile(*sp, *t1); });
  s.tile2Step = eng::makeFrameHandler("tile2", [sp, t2] { stepTile(*sp, *t2); });
}

void stepTile(FlightScene& s, eng::DisplayObject& tile) {
  if (tile.x() < -800)
    tile.setX(800);
  else
    tile.setX(tile.x() - s.sceneSpeed);
}

}  // namespace skarvel::flight
