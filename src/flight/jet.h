#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 4: the fly button (its handler comes with the jet).
void makeFlyButton(FlightScene& s);
// Construction step 4: the bound warning strip, hidden.
void makeBoundStrip(FlightScene& s);
// Construction step 4: the arrow and the EGT dial with its needle.
void makeArrowAndEgt(FlightScene& s);
// Construction step 7: the jet with its body, the intro glide and the fly button's handler.
void makeJet(FlightScene& s);

// mainCheck steps 3, 5 and 8.
void boundWarningCheck(FlightScene& s);
void rotationClamp(FlightScene& s);
void egtNeedleCheck(FlightScene& s);

}  // namespace skarvel::flight
