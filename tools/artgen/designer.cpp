// The jet designer's buttons, and the new-jet button that leads back to it from world 8.
#include "generators.h"

namespace artgen {

// Save goes on (green), the palette is about colour (purple), Clear throws away (red); all sit on the
// light grey band under the canvas, so they keep the ink edge and shadow of every other button.
void MakeDesigner(Registry& reg) {
  reg.Image("color_save.png", TextButton({.w = 150,
                                          .h = 60,
                                          .label = "SAVE",
                                          .base = pal::kGreen,
                                          .has_glyph = true,
                                          .glyph = Glyph::kSave}));
  reg.Image("color_arrow.png", TextButton({.w = 170,
                                           .h = 60,
                                           .label = "COLOURS",
                                           .base = pal::kPurple,
                                           .has_glyph = true,
                                           .glyph = Glyph::kPalette}));
  reg.Image("color_clear.png", TextButton({.w = 150,
                                           .h = 60,
                                           .label = "CLEAR",
                                           .base = pal::kRed,
                                           .has_glyph = true,
                                           .glyph = Glyph::kEraser}));
  reg.Image("color_play.png", TextButton({.w = 150,
                                          .h = 64,
                                          .label = "PLAY",
                                          .base = pal::kGreen,
                                          .has_glyph = true,
                                          .glyph = Glyph::kPlay,
                                          .glyph_after = true}));
  reg.Image("color_hide.png", TextButton({.w = 150,
                                          .h = 56,
                                          .label = "CLOSE",
                                          .base = pal::kSteelDark,
                                          .has_glyph = true,
                                          .glyph = Glyph::kClose}));
  reg.Image("color_newJet.png", TextButton({.w = 180,
                                            .h = 58,
                                            .label = "NEW JET",
                                            .base = pal::kOrange,
                                            .has_glyph = true,
                                            .glyph = Glyph::kJet}));
}

}  // namespace artgen
