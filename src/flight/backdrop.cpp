#include "flight/backdrop.h"

#include <cstdint>

#include "flight/flight_scene.h"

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

void stepTile(const Backdrop& b, eng::DisplayObject& tile) {
  if (tile.x() < -800)
    tile.setX(800);
  else
    tile.setX(tile.x() - b.sceneSpeed);
}
}  // namespace

void makeColourFill(FlightScene& s) {
  Backdrop& b = s.backdrop;
  b.colourFill = eng::newRect(0, 0, 800, 480);
  b.colourFill->setAnchor(0, 0);
  b.colourFill->setPosition(0, 0);
  b.colourFill->setFill(channel(b.colorR), channel(b.colorG), channel(b.colorB));
}

void makeStrips(FlightScene& s) {
  s.backdrop.ceiling = makeStrip(s, -10);
  s.backdrop.floor = makeStrip(s, 530);
}

void makeLevelLayer(FlightScene& s) {
  Backdrop& b = s.backdrop;
  // 28 wider than the screen: the wrap lands at 800, not behind the other tile, so the seam drifts.
  auto tile = [&](double left) {
    auto t = eng::newImageRect(s.entry->levelImage, 828, 480);
    t->setAnchor(0, 1);
    t->setPosition(left, 480);
    return t;
  };
  b.tile1 = tile(0);
  b.tile2 = tile(800);
  Backdrop* bp = &b;
  eng::DisplayObject* t1 = b.tile1.get();
  eng::DisplayObject* t2 = b.tile2.get();
  b.tile1Step = eng::makeFrameHandler("tile1", [bp, t1] { stepTile(*bp, *t1); });
  b.tile2Step = eng::makeFrameHandler("tile2", [bp, t2] { stepTile(*bp, *t2); });
}

}  // namespace skarvel::flight
