#include "flight/far_layer.h"

#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
// The far layer drifts this far each frame in every world that has one, whatever speed was chosen.
constexpr double kFarStep = 2;

// Like the level tiles: past -800 the tile jumps to 800 and does not move in that frame.
void stepFarTile(eng::DisplayObject& tile) {
  if (tile.x() < -800)
    tile.setX(800);
  else
    tile.setX(tile.x() - kFarStep);
}
}  // namespace

void makeFarLayer(FlightScene& s) {
  if (s.entry->farLayerImage.empty()) return;
  auto tile = [&](double left) {
    auto t = eng::newImageRect(s.entry->farLayerImage, 828, 480);
    t->setAnchor(0, 1);
    t->setPosition(left, 480);
    return t;
  };
  FarLayer& far = s.farLayer;
  far.tile1 = tile(0);
  far.tile2 = tile(800);
  eng::DisplayObject* t1 = far.tile1.get();
  eng::DisplayObject* t2 = far.tile2.get();
  far.tile1Step = eng::makeFrameHandler("farTile1", [t1] { stepFarTile(*t1); });
  far.tile2Step = eng::makeFrameHandler("farTile2", [t2] { stepFarTile(*t2); });
}

}  // namespace skarvel::flight
