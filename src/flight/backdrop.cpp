#include "flight/backdrop.h"

#include <cstdint>

#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
uint8_t channel(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

std::shared_ptr<eng::Image> makeStrip(FlightScene& s, double centreY) {
  auto strip = eng::newImage("invisiblePng.png");
  strip->setAnchor(0, 0.5);
  strip->setPosition(0, centreY);
  s.ctx->physics().addBody(*strip, {.type = eng::BodyType::Static,
                                    .density = 1,
                                    .bounce = 0.1,
                                    .friction = 2,
                                    .kind = bits(BodyKind::Strip)});
  return strip;
}

}  // namespace

void scrollTile(eng::DisplayObject& tile, const eng::DisplayObject& other, double step,
                bool otherStepsLater) {
  if (tile.x() < -kTilePeriod)
    // Not at a fixed 800: behind the other tile, as it will stand at the end of this frame, less the overlap.
    tile.setX(other.x() - (otherStepsLater ? step : 0) + kTilePeriod);
  else
    tile.setX(tile.x() - step);
}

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
  // 28 wider than the screen, so the two overlap at the seam.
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
  // Tile 1 steps first, so when it wraps tile 2 has this frame's step still to take.
  b.tile1Step = eng::makeFrameHandler("tile1", [bp, t1, t2] { scrollTile(*t1, *t2, bp->sceneSpeed, true); });
  b.tile2Step = eng::makeFrameHandler("tile2", [bp, t1, t2] { scrollTile(*t2, *t1, bp->sceneSpeed, false); });
}

}  // namespace skarvel::flight
