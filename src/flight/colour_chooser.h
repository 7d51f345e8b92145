#pragma once
#include <array>
#include <memory>

#include "engine/display/display_object.h"

namespace skarvel::flight {

struct FlightScene;

// Centres of swatches 1 to 6.
inline constexpr double kSwatchCentres[6][2] = {{400, 190}, {280, 215}, {520, 215},
                                                {160, 240}, {640, 240}, {400, 310}};

// The backdrop colour chooser: the button is part of the scene group; the open panel goes into the root,
// above it.
struct ColourChooser {
  std::shared_ptr<eng::Image> button;
  eng::GroupPtr panel;
  std::array<std::shared_ptr<eng::Rect>, 6> swatches;
  std::array<std::array<int, 3>, 6> colours{};
  std::shared_ptr<eng::Image> mixButton;
};

// The chooser button, in worlds whose entry offers it.
void makeColourChooser(FlightScene& s);
// The panel of six swatches over the scene; closes only when a swatch is chosen.
void openColourChooser(FlightScene& s);

}  // namespace skarvel::flight
