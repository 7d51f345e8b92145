#include "flight/designed_jet.h"

#include <SDL.h>

#include "app/app.h"
#include "engine/assets/assets.h"
#include "engine/assets/png_check.h"
#include "engine/core/console.h"

namespace skarvel::flight {

namespace {
// One frame of jet 1's sheet.
constexpr int kSheetFrameW = 133, kSheetFrameH = 41;
}  // namespace

StillJetPicture loadDesignedJet(App& app, const std::string& file) {
  std::filesystem::path path = app.engine.documentsDir() / file;
  eng::CheckedPng png = eng::loadCheckedPng(path);
  if (!png) {
    eng::consoleLine(png.reason + "; flying jet 1's picture instead");
    return {"jet1.png", kSheetFrameW, kSheetFrameH, false};
  }
  StillJetPicture out{path.string(), png.width, png.height, true};
  // The pixels just checked are the ones flown, even if the file changes while the run lasts.
  eng::Assets::instance().adopt(out.picture, std::move(png.pixels));
  return out;
}

}  // namespace skarvel::flight
