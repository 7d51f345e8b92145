#pragma once
#include <array>
#include <functional>
#include <memory>

#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "worlds/designer/brush.h"
#include "worlds/designer/width_slider.h"

namespace skarvel::designer {

// What a pick in the palette asks of the designer. Each pick closes the palette afterwards.
struct PaletteHooks {
  std::function<Rgb()> storedCanvasColour;
  std::function<void(Rgb)> brushPicked;
  std::function<void(Rgb)> canvasPicked;
  std::function<void()> closeAsked;
};

// The open palette: a dark cover over the lower screen, the close button, the width slider, seven swatches
// and the mix button. It exists only while open; destroying it takes every piece off the screen.
class Palette {
 public:
  Palette(eng::SceneContext& ctx, eng::Group& into, Brush& brush, PaletteHooks hooks);
  ~Palette();
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;

  // New random colours for six swatches; the middle one shows the stored canvas colour.
  void roll();

 private:
  enum class Role { Canvas, Brush };
  struct Swatch {
    double offset;
    double cornerRadius;
    Role role;
    bool random;
    std::shared_ptr<eng::Rect> rect;
    Rgb colour{};
  };

  eng::GroupPtr panel_;
  PaletteHooks hooks_;
  std::array<Swatch, 7> swatches_;
  std::unique_ptr<WidthSlider> slider_;
};

}  // namespace skarvel::designer
