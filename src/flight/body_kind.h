#pragma once
#include <cstdint>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"

namespace skarvel::flight {

// What a body of the flight is, for the contact handlers: one bit each, carried as the body's Box2D
// category. The dumps still show each body's tag (myName), which the kinds leave as it was.
enum class BodyKind : uint16_t {
  None = 0,
  Jet = 1 << 1,
  Rocket = 1 << 2,
  ShieldBall = 1 << 3,
  Ufo = 1 << 4,
  Mothership = 1 << 5,
  Obstacle = 1 << 6,
  FuelGallon = 1 << 7,
  Pickup = 1 << 8,  // the rocket pack and the shield pickup
  Coin = 1 << 9,
  Strip = 1 << 10,  // the ceiling and the floor
};

inline uint16_t bits(BodyKind k) { return uint16_t(k); }

// A rocket flies through everything but the UFOs, the mothership, the strips and other rockets; the shield
// ball and the jet pass through each other. No handler acts on these pairs, so they make no contact at all.
inline constexpr uint16_t kRocketPasses = uint16_t(BodyKind::Jet) | uint16_t(BodyKind::ShieldBall) |
                                          uint16_t(BodyKind::Obstacle) | uint16_t(BodyKind::FuelGallon) |
                                          uint16_t(BodyKind::Pickup) | uint16_t(BodyKind::Coin);
inline constexpr uint16_t kShieldBallPasses = uint16_t(BodyKind::Jet) | uint16_t(BodyKind::Rocket);

// The kind of the body an object carries; None without one.
inline BodyKind kindOf(const eng::DisplayObject* o) {
  return o && o->body() ? BodyKind(o->body()->kind()) : BodyKind::None;
}

}  // namespace skarvel::flight
