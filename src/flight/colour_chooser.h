#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 6: the colour chooser button, in worlds whose entry offers it.
void makeColourChooser(FlightScene& s);

// The panel of six swatches over the scene; closes only when a swatch is chosen.
void openColourChooser(FlightScene& s);

// Centres of swatches 1 to 6.
inline constexpr double kSwatchCentres[6][2] = {{400, 190}, {280, 215}, {520, 215},
                                                {160, 240}, {640, 240}, {400, 310}};

}  // namespace skarvel::flight
