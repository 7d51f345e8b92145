#include "flight/far_layer.h"

#include "flight/backdrop.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
// The far layer drifts this far each frame in every world that has one, whatever speed was chosen.
constexpr double kFarStep = 2;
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
  // The level layer's scroll and wrap; tile 1 steps first here too.
  far.tile1Step = eng::makeFrameHandler("farTile1", [t1, t2] { scrollTile(*t1, *t2, kFarStep, true); });
  far.tile2Step = eng::makeFrameHandler("farTile2", [t1, t2] { scrollTile(*t2, *t1, kFarStep, false); });
}

}  // namespace skarvel::flight
