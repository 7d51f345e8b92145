#pragma once
#include "flight/flight_scene.h"

namespace skarvel::flight {

// Construction step 4, after the shield ball: shield bar, fuel icon, fuel bar and no-fuel warning.
void makeGauges(FlightScene& s);
// Construction step 9: timerFuel and timerShield.
void startGaugeTimers(FlightScene& s);
// mainCheck step 6: fuel bar colour, dry tank, no-fuel warning.
void fuelCheck(FlightScene& s);
// mainCheck step 7: shield bar colour, shield ball frame, end of the shield.
void shieldCheck(FlightScene& s);

// The fuel gallon: a full tank and no warning. A dry tank stays dry.
void refillFuel(FlightScene& s);
// shieldOn's part: a full shield bar, shown.
void refillShield(FlightScene& s);

// Colour bands of a gauge in whole hundredths. A value exactly on an inner edge keeps the colour it had.
enum class Band { Green, Yellow, Red, Unchanged };
Band bandOf(int hundredths, int upperEdge, int lowerEdge);
// Colours the bar by its band and returns the band.
Band colourBar(eng::Rect& bar, int hundredths, int upperEdge, int lowerEdge);
// A bar's width is its fraction; it keeps its left edge.
void showFraction(eng::Rect& bar, int hundredths);

}  // namespace skarvel::flight
