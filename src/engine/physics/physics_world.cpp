/*
 * Ties display objects to Box2D bodies, converting screen units and degrees to metres and radians
 * and back. While step() runs, Box2D calls ContactRelay, which passes contacts on to the listeners
 * of both bodies. The world is locked then, so creating, destroying, moving or retyping a body is
 * queued in deferred_ and carried out in order once Box2D returns. Next, dynamic bodies write
 * their place back to their objects, and the after-step callbacks run last. A destroyed Body is
 * marked dead at once, loses its Box2D body when the world is unlocked, and is then erased by
 * sweep().
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/display/display_object.h"

namespace eng {

namespace {
constexpr double kScale = PhysicsWorld::kPixelsPerMetre;
constexpr double kDegPerRad = 180.0 / M_PI;

// Reads back the pointer that createB2() stored in the Box2D body's user data.
Body* bodyOf(b2Fixture* f) { return reinterpret_cast<Body*>(f->GetBody()->GetUserData().pointer); }

template <class L>
void removeHandle(std::vector<L>& v, const L& l) {
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
}  // namespace

// Box2D reports "began" from inside Collide before it calls PreSolve for the same contact, so a contact that
// a pre-solve handler disables still reports that it began. The crash rule relies on that order.
class ContactRelay : public b2ContactListener {
 public:
  explicit ContactRelay(double& seconds) : seconds_(seconds) {}
  void BeginContact(b2Contact* c) override {
    Timed t(seconds_);
    collision(c, CollisionPhase::Began);
  }
  void EndContact(b2Contact* c) override {
    Timed t(seconds_);
    collision(c, CollisionPhase::Ended);
  }

  // Both sides and all their listeners share one Contact, so the last setEnabled() wins. Box2D
  // enables the contact again at its next update, so a handler has to disable it in every step in
  // which the bodies should pass through each other.
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    Timed t(seconds_);
    Body* a = bodyOf(c->GetFixtureA());
    Body* b = bodyOf(c->GetFixtureB());
    Contact contact;
    contact.enabled = c->IsEnabled();
    // Each body is told once as self. Aliveness is checked again before each call because a
    // handler may destroy either body, which clears the object pointers the event needs.
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
      if (!self->alive() || !other->alive()) break;
      auto ls = self->preSolve_;  // a handler may detach itself
      for (auto& l : ls) {
        if (!self->alive() || !other->alive()) break;
        (*l)(PreSolveEvent{self->object_, other->object_, &contact});
      }
    }
    c->SetEnabled(contact.enabled);
  }

 private:
  // Adds the time until the end of the scope: what the game's handlers cost inside a step.
  struct Timed {
    explicit Timed(double& s) : sum(s), t0(std::chrono::steady_clock::now()) {}
    ~Timed() { sum += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }
    double& sum;
    std::chrono::steady_clock::time_point t0;
  };
  double& seconds_;

  void collision(b2Contact* c, CollisionPhase phase) {
    Body* a = bodyOf(c->GetFixtureA());
    Body* b = bodyOf(c->GetFixtureB());
    for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
      if (!self->alive() || !other->alive()) return;
      // The copy keeps the handles valid while listeners attach or detach; one attached now first
      // hears the next event.
      auto ls = self->collision_;
      for (auto& l : ls) {
        if (!self->alive() || !other->alive()) return;
        // A listener detached by an earlier one in this event does not run.
        if (std::find(self->collision_.begin(), self->collision_.end(), l) == self->collision_.end())
          continue;
        (*l)(CollisionEvent{phase, self->object_, other->object_});
      }
    }
  }
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, float(kGravity)))),
      relay_(std::make_unique<ContactRelay>(handlerSeconds_)) {
  world_->SetContactListener(relay_.get());
  // Static bodies are moved by hand every frame; a sleeping body would miss those contacts.
  world_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Objects can outlive the world, so their body_ pointers are cleared before the bodies go.
  world_->SetContactListener(nullptr);
  for (auto& b : bodies_) {
    if (b->object_) b->object_->body_ = nullptr;
    b->b2_ = nullptr;
    b->dead_ = true;
  }
  world_.reset();
}

bool PhysicsWorld::locked() const { return world_->IsLocked(); }

void PhysicsWorld::whenUnlocked(std::function<void()> fn) {
  if (locked())
    deferred_.push_back(std::move(fn));
  else
    fn();
}

// An object has one body at most, so an earlier one is destroyed first. Called inside a step, this
// returns a Body that is not yet alive(); velocities set on it queue up behind its creation and so
// still take effect.
Body* PhysicsWorld::addBody(DisplayObject& obj, const BodyDef& def) {
  if (obj.body_) obj.body_->destroy();
  bodies_.push_back(std::unique_ptr<Body>(new Body(this, &obj)));
  Body* b = bodies_.back().get();
  b->type_ = def.type;
  b->kind_ = def.kind;
  obj.body_ = b;
  // def is captured by value because the caller's copy may be gone when the queue runs.
  whenUnlocked([this, b, def] {
    if (!b->dead_) createB2(b, def);
  });
  return b;
}

void PhysicsWorld::createB2(Body* b, const BodyDef& def) {
  DisplayObject& o = *b->object_;
  b2BodyDef bd;
  bd.type = def.type == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody;
  // Read when the body is really created, so moves made by the object since addBody() are
  // included.
  bd.position.Set(float(o.x() / kScale), float(o.y() / kScale));
  bd.angle = float(o.rotation() / kDegPerRad);
  bd.userData.pointer = reinterpret_cast<uintptr_t>(b);
  b->b2_ = world_->CreateBody(&bd);

  b2FixtureDef fd;
  fd.density = float(def.density);
  fd.friction = float(def.friction);
  fd.restitution = float(def.bounce);
  // With kind 0 the fixture keeps Box2D's default category, bit 1. Box2D needs both masks to
  // agree, so passes on one side is enough: passes 0x0004 gives mask 0xFFFB and shuts out kind 4.
  if (def.kind) fd.filter.categoryBits = def.kind;
  fd.filter.maskBits = uint16_t(0xFFFF & ~def.passes);
  Vec2 org = o.boxOrigin();
  // The body's origin is the object's x and y, and the shape is offset from it. A 60 by 30 object
  // with its box origin at (-30, -15) gets centre (0, 0) and half sizes of 1 and 0.5 m.
  b2Vec2 centre(float((org.x + o.width() / 2) / kScale), float((org.y + o.height() / 2) / kScale));
  b2CircleShape circle;
  b2PolygonShape box;
  if (def.radius > 0) {
    circle.m_radius = float(def.radius / kScale);
    circle.m_p = centre;
    fd.shape = &circle;
  } else {
    // The lower limit keeps an empty object from making a degenerate polygon: width 0 becomes a
    // box one screen unit wide.
    float hw = float(std::max(0.5, o.width() / 2) / kScale),
          hh = float(std::max(0.5, o.height() / 2) / kScale);
    box.SetAsBox(hw, hh, centre, 0);
    fd.shape = &box;
  }
  b->b2_->CreateFixture(&fd);
}

void PhysicsWorld::destroyBody(Body* b) {
  if (b->dead_) return;
  // Set before DestroyBody, which reports the end of any touching contacts: the relay then finds
  // the body dead and calls no listener.
  b->dead_ = true;
  if (b->object_) b->object_->body_ = nullptr;
  b->object_ = nullptr;
  b->preSolve_.clear();
  b->collision_.clear();
  whenUnlocked([this, b] {
    if (b->b2_) world_->DestroyBody(b->b2_);
    b->b2_ = nullptr;
  });
  if (!locked()) sweep();
}

void PhysicsWorld::sweep() {
  // Only once nothing queued can still point at a dead body.
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](auto& p) { return p->dead_ && !p->b2_; }),
                bodies_.end());
}

void PhysicsWorld::step(double dt) {
  auto t0 = std::chrono::steady_clock::now();
  // 8 velocity and 3 position iterations of Box2D's solver.
  world_->Step(float(dt), 8, 3);
  stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Apply what the contact handlers asked for, in the order they asked.
  while (!deferred_.empty()) {
    // Taken out whole, so that work which adds to the queue does not disturb the loop.
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : work) fn();
  }
  sweep();
  for (auto& b : bodies_) {
    if (!b->alive() || b->type_ != BodyType::Dynamic || !b->object_) continue;
    // Box2D holds floats: where the body still sits exactly where the object put it, keep the object's own
    // value, or a rotation of -3 set by code would come back as -3.0000001.
    DisplayObject& o = *b->object_;
    b2Vec2 p = b->b2_->GetPosition();
    float a = b->b2_->GetAngle();
    // Compares through the same conversion that placed the body. An x of 100 is stored as the
    // float 3.3333333, which would come back as about 99.999998; the match leaves 100 alone.
    if (p.x != float(o.x_ / kScale)) o.x_ = p.x * kScale;
    if (p.y != float(o.y_ / kScale)) o.y_ = p.y * kScale;
    if (a != float(o.rotation_ / kDegPerRad)) o.rotation_ = a * kDegPerRad;
  }
  // A callback must not register another from here, as the loop walks the vector itself.
  for (auto& fn : afterStep_) fn();
}

// ---- Body

void Body::setType(BodyType t) {
  // type() answers with the new type at once, even while Box2D's change waits for the step to end.
  type_ = t;
  world_->whenUnlocked([this, t] {
    if (alive()) b2_->SetType(t == BodyType::Dynamic ? b2_dynamicBody : b2_staticBody);
  });
}

void Body::setLinearVelocity(double vx, double vy) {
  world_->whenUnlocked([this, vx, vy] {
    if (alive()) b2_->SetLinearVelocity(b2Vec2(float(vx / kScale), float(vy / kScale)));
  });
}

void Body::linearVelocity(double& vx, double& vy) const {
  // A body that is dead or not yet created reports zero.
  vx = vy = 0;
  if (!alive()) return;
  b2Vec2 v = b2_->GetLinearVelocity();
  vx = v.x * kScale, vy = v.y * kScale;
}

void Body::setAngularVelocity(double degPerSec) {
  world_->whenUnlocked([this, degPerSec] {
    if (alive()) b2_->SetAngularVelocity(float(degPerSec / kDegPerRad));
  });
}

double Body::angularVelocity() const { return alive() ? b2_->GetAngularVelocity() * kDegPerRad : 0; }

void Body::applyForce(double fx, double fy, double px, double py) {
  if (!alive()) return;
  // The force is already in newtons, so only the point is scaled. Box2D clears forces after a
  // step, so a lasting push must be applied for each one.
  b2_->ApplyForce(b2Vec2(float(fx), float(fy)), b2Vec2(float(px / kScale), float(py / kScale)), true);
}

void Body::addPreSolve(const PreSolveListener& l) {
  // Null and repeated handles are ignored, so one removal always detaches a listener.
  if (l && std::find(preSolve_.begin(), preSolve_.end(), l) == preSolve_.end()) preSolve_.push_back(l);
}
void Body::removePreSolve(const PreSolveListener& l) { removeHandle(preSolve_, l); }
void Body::addCollision(const CollisionListener& l) {
  if (l && !hasCollision(l)) collision_.push_back(l);
}
void Body::removeCollision(const CollisionListener& l) { removeHandle(collision_, l); }
bool Body::hasCollision(const CollisionListener& l) const {
  return std::find(collision_.begin(), collision_.end(), l) != collision_.end();
}

void Body::applyTransformNow() {
  // Reset before the early return, so that a later move can be queued again.
  transformQueued_ = false;
  if (!alive() || !object_) return;
  b2_->SetTransform(b2Vec2(float(object_->x() / kScale), float(object_->y() / kScale)),
                    float(object_->rotation() / kDegPerRad));
}

void Body::followObject() {
  if (dead_) return;
  if (!world_->locked()) {
    // With no Box2D body yet there is nothing to move: createB2() will read the object's place
    // itself.
    if (b2_) applyTransformNow();
    return;
  }
  if (transformQueued_) return;  // the last place asked for wins
  transformQueued_ = true;
  world_->deferred_.push_back([this] { applyTransformNow(); });
}

void Body::destroy() { world_->destroyBody(this); }

}  // namespace eng
