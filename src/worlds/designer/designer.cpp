#include "worlds/designer/designer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/app.h"
#include "app/desktop_controls.h"
#include "engine/assets/assets.h"
#include "engine/core/console.h"
#include "engine/widgets/button.h"
#include "settings/checked.h"
#include "worlds/designer/layout.h"
#include "worlds/designer/palette.h"

namespace skarvel::designer {

namespace {

constexpr const char* kCanvasKeys[3] = {"Color_C_R", "Color_C_G", "Color_C_B"};

int colourPart(const settings::Record& rec, const char* key) { return settings::readInt(rec, key); }

// One visit of the designer. Handlers point back into it; it lives exactly as long as the scene.
class Designer {
 public:
  Designer(App& app, eng::SceneContext& ctx);
  eng::GroupPtr view() const { return group_; }

 private:
  std::shared_ptr<eng::Image> bottomButton(const std::string& control, const std::string& file, double x,
                                           void (Designer::*act)());
  void onDrawingTouch(const eng::TouchEvent& e);
  void raiseButtons();
  void save();
  void clear();
  void openPalette();
  void closePalette();
  void pickCanvas(const Rgb& c);
  void fillCanvas(const Rgb& c);

  App& app_;
  eng::SceneContext& ctx_;
  eng::GroupPtr group_;
  std::shared_ptr<eng::Rect> canvas_;
  std::shared_ptr<eng::Image> saveButton_, paletteButton_, clearButton_, playButton_;
  eng::GroupPtr strokes_;
  std::unique_ptr<Palette> palette_;
  Brush brush_;
  bool drawing_ = false;
  std::optional<eng::Vec2> last_;
  bool leaving_ = false;
};

Designer::Designer(App& app, eng::SceneContext& ctx) : app_(app), ctx_(ctx), group_(eng::newGroup()) {
  // One finger at a time on this screen.
  app.engine.input.setMultitouch(false);

  // The whole screen is the drawing surface; its handler lies under everything else.
  auto background = eng::newRect(kCentreX, kCentreY, 800, 480);
  background->control = "control.designer.canvas";
  background->setFill(200, 200, 200);
  background->setTouchHandler([this](const eng::TouchEvent& e) { onDrawingTouch(e); });
  group_->insert(background);

  canvas_ = eng::newRect(kCentreX, kCentreY, 799, 320);
  fillCanvas(storedCanvasColour(app.settings()));
  group_->insert(canvas_);

  saveButton_ = bottomButton("control.designer.save", "color_save.png", kCentreX - 200, &Designer::save);
  paletteButton_ =
      bottomButton("control.designer.palette", "color_arrow.png", kCentreX, &Designer::openPalette);
  clearButton_ = bottomButton("control.designer.clear", "color_clear.png", kCentreX + 200, &Designer::clear);

  playButton_ = eng::newImage("color_play.png");
  playButton_->control = "control.designer.play";
  playButton_->setPosition(700, 40);
  playButton_->setScale(0.8);
  playButton_->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase != eng::TouchPhase::Began || leaving_) return;
    leaving_ = true;
    drawing_ = false;
    app_.engine.scenes.gotoScene("speed");
  });
  group_->insert(playButton_);
  // Above the canvas, between the preview and the play button: never part of a saved picture.
  if (auto legend = makeKeyLegend(app.engine.keyboard, kDesignerKeyLegend, 68)) {
    legend->setFill(60, 64, 76);  // dark on the light grey
    group_->insert(legend);
  }

  strokes_ = eng::newGroup();
  group_->insert(strokes_);

  if (app.engine.fileExists(kDesignFile)) {
    playButton_->show();
  } else {
    playButton_->hide();
    eng::consoleLine("File does not exist!");
  }

  brush_ = Brush{};
  drawing_ = true;
}

std::shared_ptr<eng::Image> Designer::bottomButton(const std::string& control, const std::string& file,
                                                   double x, void (Designer::*act)()) {
  auto b = eng::newImage(file);
  b->control = control;
  // Hanging from the canvas's bottom edge: the strip below them stays free for the banner an earlier
  // screen left showing (this screen asks for none and takes none down).
  b->setPosition(x, canvas_->y() + canvas_->height() / 2 + b->height() / 2);
  eng::makePressable(*b, [this, act] { (this->*act)(); });
  group_->insert(b);
  return b;
}

void Designer::onDrawingTouch(const eng::TouchEvent& e) {
  if (!drawing_) return;
  eng::Vec2 here{e.x, e.y};
  if (e.phase == eng::TouchPhase::Began) {
    last_ = here;
  } else if (e.phase == eng::TouchPhase::Moved) {
    // A finger that came down while the palette was open starts its stroke here.
    if (last_) {
      auto line = eng::newLine(last_->x, last_->y, here.x, here.y);
      line->lineWidth = brush_.width;
      line->roundEnds = true;
      line->setColor(uint8_t(brush_.colour[0]), uint8_t(brush_.colour[1]), uint8_t(brush_.colour[2]));
      strokes_->insert(line);
      raiseButtons();
    }
    last_ = here;
  }
}

void Designer::raiseButtons() {
  saveButton_->toFront();
  paletteButton_->toFront();
  clearButton_->toFront();
}

void Designer::save() {
  std::string why;
  if (!app_.engine.captureRegion(kCaptureX, kCaptureY, kCaptureW, kCaptureH, kDesignFile, &why)) {
    // The earlier picture, if any, is untouched; nothing shows a picture that was not written.
    eng::consoleLine("Design not saved: " + why);
    return;
  }
  std::string picture = (app_.engine.documentsDir() / kDesignFile).string();
  eng::Assets::instance().forget(picture);
  // A thin dark edge lets a pale drawing stand out from the grey band it sits on.
  auto frame = eng::newRect(kCentreX - 200, kCentreY - 200, 137, 45);
  frame->setFill(60, 60, 60);
  group_->insert(frame);
  auto preview = eng::newImageRect(picture, 133, 41);
  preview->setPosition(kCentreX - 200, kCentreY - 200);
  group_->insert(preview);
  playButton_->show();
}

void Designer::clear() {
  strokes_->removeSelf();
  strokes_ = eng::newGroup();
  group_->insert(strokes_);
}

void Designer::openPalette() {
  if (palette_) return;
  drawing_ = false;
  last_.reset();
  paletteButton_->hide();
  PaletteHooks hooks;
  hooks.storedCanvasColour = [this] { return storedCanvasColour(app_.settings()); };
  hooks.brushPicked = [this](Rgb c) {
    brush_.colour = c;
    closePalette();
  };
  hooks.canvasPicked = [this](Rgb c) { pickCanvas(c); };
  hooks.closeAsked = [this] { closePalette(); };
  palette_ = std::make_unique<Palette>(ctx_, *group_, brush_, std::move(hooks));
  // Save and Clear work while the palette is open, so they stay in sight above its cover.
  saveButton_->toFront();
  clearButton_->toFront();
}

void Designer::closePalette() {
  palette_.reset();
  paletteButton_->show();
  drawing_ = true;
}

void Designer::pickCanvas(const Rgb& c) {
  auto& rec = app_.settings();
  for (int i = 0; i < 3; ++i) rec.set(kCanvasKeys[i], c[size_t(i)]);
  fillCanvas(c);
  app_.save();
  // The saved picture no longer shows this canvas colour: play waits for a new Save.
  playButton_->hide();
  closePalette();
}

void Designer::fillCanvas(const Rgb& c) { canvas_->setFill(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2])); }

}  // namespace

Rgb storedCanvasColour(const settings::Record& rec) {
  return {colourPart(rec, kCanvasKeys[0]), colourPart(rec, kCanvasKeys[1]), colourPart(rec, kCanvasKeys[2])};
}

eng::GroupPtr buildDesigner(App& app, eng::SceneContext& ctx) {
  Designer& d = ctx.keep<Designer>(app, ctx);
  return d.view();
}

}  // namespace skarvel::designer
