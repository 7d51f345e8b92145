#pragma once
#include <memory>

#include "engine/display/display_object.h"
#include "engine/time/timers.h"

namespace skarvel::flight {

struct FlightScene;

// Colour bands of a gauge in whole hundredths. A value exactly on an inner edge keeps the colour it had.
enum class Band { Green, Yellow, Red, Unchanged };
Band bandOf(int hundredths, int upperEdge, int lowerEdge);
// Colours the bar by its band and returns the band.
Band colourBar(eng::Rect& bar, int hundredths, int upperEdge, int lowerEdge);
// A bar's width is its fraction; it keeps its left edge.
void showFraction(eng::Rect& bar, int hundredths);
// A green gauge bar, full, by its top-left corner.
std::shared_ptr<eng::Rect> makeBar(double left, double top);

inline constexpr int kFull = 100;

// The fuel tank, in whole hundredths (100 = full).
struct Fuel {
  double tickMs = 150;
  std::shared_ptr<eng::Image> icon;
  std::shared_ptr<eng::Rect> bar;
  std::shared_ptr<eng::Sprite> warning;
  int hundredths = kFull;
  eng::TimerId timer = 0;
};

// The fuel icon, its bar and the no-fuel warning.
void makeFuelGauge(FlightScene& s);
// A hundredth less every tick while the jet flies.
void startFuelTimer(FlightScene& s);
// Bar colour, a dry tank ends the thrust, the warning below a quarter.
void fuelCheck(FlightScene& s);
// The fuel gallon: a full tank and no warning. A dry tank stays dry.
void refillFuel(FlightScene& s);

// Whether the gauges run down: the run is on and the jet's body takes part in physics.
bool jetFlying(const FlightScene& s);

}  // namespace skarvel::flight
