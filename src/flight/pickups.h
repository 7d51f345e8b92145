#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"
#include "flight/body_kind.h"
#include "flight/world_entry.h"

namespace skarvel::flight {

struct FlightScene;

// Where a pickup lies in the scene's stacking, bottom first.
enum class PickupLayer { UnderShieldBall, OverShieldBall, OverMothership };

// One kind of thing the jet picks up as it drifts past: a row of the pickup table. All of them drift left at
// the object speed and come back on the right once past x -50; a rocket passes through every one.
struct Pickup {
  const char* name;  // its frame step's name
  const char* picture;
  const char* tag = "";  // the body's tag in the dumps
  BodyKind bodyKind = BodyKind::Pickup;
  double left = 0, top = 0;     // first place, by the top-left corner; from then on placed by the centre
  bool startFromEntry = false;  // at the entry's big-coin corner instead
  double rotation = 0;
  double radius = 0;  // the body's circle; 0 for the picture's box
  // Where it comes back: x from this range (lo == hi: always there, no draw), then y from the entry's range.
  IntRange comeBackX;
  IntRange WorldEntry::*comeBackY;
  // Whether it comes back shown; none: always.
  bool (*comesBackShown)(const FlightScene&) = nullptr;
  // What the jet's touch does, before the pickup hides. A hidden pickup is left alone unless
  // takenWhileHidden.
  void (*taken)(FlightScene&) = nullptr;
  bool takenWhileHidden = false;
  // Coins: paid and saved at the first touch of a shown coin, before its pre-solve hides it.
  int pays = 0;
  PickupLayer layer = PickupLayer::OverMothership;
};

// The table, in the order of the scene's frame handlers.
const std::vector<Pickup>& pickupTable();

// One pickup of the table in the running scene.
struct PickupInFlight {
  const Pickup* kind = nullptr;
  std::shared_ptr<eng::Image> image;
  eng::PreSolveListener preSolve;
  eng::CollisionListener payer;
  eng::FrameHandler step;
};

struct Pickups {
  std::vector<PickupInFlight> items;  // in table order
  // The one of that name; the name must be in the table.
  PickupInFlight& operator[](std::string_view name);
};

// Every pickup of the table with its body, frame step, pre-solve handler and, for coins, payer.
void makePickups(FlightScene& s);

}  // namespace skarvel::flight
