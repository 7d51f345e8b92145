#pragma once
#include <memory>
#include <string>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"
#include "engine/time/tweens.h"

namespace skarvel::flight {

struct FlightScene;

// The jet, its fly button and its instruments.
struct Jet {
  std::string sheet = "jet1.png";
  double heaviness = 26;  // the body's radius
  double scale = 1;       // the picture's only

  std::shared_ptr<eng::Sprite> sprite;
  // A designed jet is a still picture: GO starts no animation.
  bool animated = true;
  eng::TweenId intro = 0;
  // Off for good once the tank runs dry, the jet crashes or the level is complete.
  bool canThrust = true;
  // Runs while the fly button is held; not one of the scene handlers that GO and pause move.
  eng::FrameHandler thrustStep;
  eng::PreSolveListener filter;

  std::shared_ptr<eng::Image> flyButton, arrow, boundStrip, egtDial, egtNeedle;
};

// The fly button; its handler comes with the jet.
void makeFlyButton(FlightScene& s);
// The bound warning strip, hidden.
void makeBoundStrip(FlightScene& s);
// The arrow and the EGT dial with its needle.
void makeArrowAndEgt(FlightScene& s);
// The jet with its body, the intro glide and the fly button's handler.
void makeJet(FlightScene& s);
// The jet's own pre-solve filter: the fuel gallon and the obstacles pass through it.
void attachJetFilter(FlightScene& s);

// The strip that warns of the top and bottom edges, in worlds that have it.
void boundWarningCheck(FlightScene& s);
// A jet tipped outside -3 to 0 degrees is set straight and still, back in its column.
void rotationClamp(FlightScene& s);
// The needle reads the jet's height.
void egtNeedleCheck(FlightScene& s);

}  // namespace skarvel::flight
