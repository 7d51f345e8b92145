#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Contact;

namespace eng {

class DisplayObject;
class PhysicsWorld;

enum class BodyType { Static, Dynamic };

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  double density = 1, bounce = 0, friction = 0.3;
  // A circle of this radius (in screen units) when above 0; otherwise the object's own rectangle.
  double radius = 0;
  // What kind of body this is, as the game numbers its kinds (one bit each); 0 for none. It is the
  // fixture's Box2D category.
  uint16_t kind = 0;
  // The kinds this body never meets: no contact is made between them, so no handler of either hears of
  // the pair. Every other pair makes contacts as ever.
  uint16_t passes = 0;
};

struct Contact {
  bool enabled = true;
  void setEnabled(bool e) { enabled = e; }
};

struct PreSolveEvent {
  DisplayObject* self = nullptr;
  DisplayObject* other = nullptr;
  Contact* contact = nullptr;
};

enum class CollisionPhase { Began, Ended };
struct CollisionEvent {
  CollisionPhase phase = CollisionPhase::Began;
  DisplayObject* self = nullptr;
  DisplayObject* other = nullptr;
};

// Listeners are shared handles so the same one can be attached and detached by identity.
using PreSolveFn = std::function<void(const PreSolveEvent&)>;
using CollisionFn = std::function<void(const CollisionEvent&)>;
using PreSolveListener = std::shared_ptr<PreSolveFn>;
using CollisionListener = std::shared_ptr<CollisionFn>;
inline PreSolveListener makePreSolve(PreSolveFn f) { return std::make_shared<PreSolveFn>(std::move(f)); }
inline CollisionListener makeCollision(CollisionFn f) { return std::make_shared<CollisionFn>(std::move(f)); }

// A physics body bound to one display object. Moving or turning the object moves the body at once; after
// each step a dynamic body moves and turns its object.
class Body {
 public:
  DisplayObject* object() const { return object_; }
  BodyType type() const { return type_; }
  uint16_t kind() const { return kind_; }
  bool isDynamic() const { return type_ == BodyType::Dynamic; }
  void setType(BodyType t);

  // Screen units per second and degrees per second.
  void setLinearVelocity(double vx, double vy);
  void linearVelocity(double& vx, double& vy) const;
  void setAngularVelocity(double degPerSec);
  double angularVelocity() const;
  // A force in newtons at a point in screen units, for the coming step.
  void applyForce(double fx, double fy, double px, double py);

  void addPreSolve(const PreSolveListener& l);
  void removePreSolve(const PreSolveListener& l);
  void addCollision(const CollisionListener& l);
  void removeCollision(const CollisionListener& l);
  bool hasCollision(const CollisionListener& l) const;
  size_t collisionCount() const { return collision_.size(); }

  void followObject();  // the object moved: put the body there
  void destroy();       // the object is going away
  bool alive() const { return b2_ != nullptr && !dead_; }

 private:
  friend class PhysicsWorld;
  friend class ContactRelay;
  Body(PhysicsWorld* w, DisplayObject* o) : world_(w), object_(o) { ++live_; }
  static inline long live_ = 0;

 public:
  ~Body() { --live_; }
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;
  // Bodies alive in the process, in every world.
  static long liveCount() { return live_; }

 private:
  void applyTransformNow();
  PhysicsWorld* world_;
  DisplayObject* object_;
  b2Body* b2_ = nullptr;
  BodyType type_ = BodyType::Dynamic;
  uint16_t kind_ = 0;
  bool dead_ = false;
  bool transformQueued_ = false;
  std::vector<PreSolveListener> preSolve_;
  std::vector<CollisionListener> collision_;
};

// One world per scene. Units: 30 screen units to the metre and a gravity of 9.8 m/s² down the screen, so a
// density-1 circle of radius r screen units weighs pi*(r/30)^2*9.8 N.
class PhysicsWorld {
 public:
  static constexpr double kPixelsPerMetre = 30.0;
  static constexpr double kGravity = 9.8;

  PhysicsWorld();
  ~PhysicsWorld();

  Body* addBody(DisplayObject& obj, const BodyDef& def);
  // One fixed step; contact handlers run inside it, changes they ask for are applied right after.
  void step(double dt);
  bool locked() const;
  // Runs fn now, or right after the step when called from inside one.
  void whenUnlocked(std::function<void()> fn);
  // Runs fn after every step, once the bodies have moved their objects: for an object that must ride on
  // another as drawn, whatever the step's contacts did to it.
  void afterEachStep(std::function<void()> fn) { afterStep_.push_back(std::move(fn)); }
  size_t bodyCount() const { return bodies_.size(); }
  // Wall time spent inside Box2D's own step so far, contact handlers included (for profiling).
  double stepSeconds() const { return stepSeconds_; }
  // The part of it spent in our own contact handlers (for profiling).
  double handlerSeconds() const { return handlerSeconds_; }

 private:
  friend class Body;
  friend class ContactRelay;
  void destroyBody(Body* b);
  void sweep();
  void createB2(Body* b, const BodyDef& def);
  std::unique_ptr<b2World> world_;
  std::unique_ptr<class ContactRelay> relay_;
  std::vector<std::unique_ptr<Body>> bodies_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::function<void()>> afterStep_;
  double stepSeconds_ = 0, handlerSeconds_ = 0;
};

}  // namespace eng
