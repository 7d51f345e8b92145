#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/input/touch_input.h"
#include "engine/physics/physics_world.h"
#include "engine/time/frame_set.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"

namespace eng {

class Clock;
class SceneContext;

// What the scenes need of the engine that runs them, and no more.
class SceneHost {
 public:
  virtual Clock& sceneClock() = 0;
  virtual TouchInput& sceneInput() = 0;
  // A scene is being taken apart: what waits to answer it (an open alert) goes with it.
  virtual void sceneClosing(SceneContext& scene) = 0;
  // Another scene shows now: touches under way belong to the old one.
  virtual void sceneChanged() = 0;

 protected:
  ~SceneHost() = default;
};

// Everything one scene registers. It all ends with the scene: frame handlers, timers, tweens, the touch
// handlers of its group, its physics world and the state it keeps.
class SceneContext {
 public:
  SceneContext(SceneHost& host, std::string name);
  ~SceneContext();
  SceneContext(const SceneContext&) = delete;
  SceneContext& operator=(const SceneContext&) = delete;

  // Touch focus, for a control that keeps a finger while it drags.
  TouchInput& input;
  const std::string& name() const { return name_; }
  FrameSet frames;
  Timers timers;
  Tweens tweens;

  // The app went to the background (a hidden page, a phone held upright): what must not run on unseen
  // stops here, as a flight pauses. Sound is held by the engine whatever the scene does.
  std::function<void()> onBackground;
  // The screen must stay on (a flight under way): asked before each picture.
  std::function<bool()> keepsScreenOn;
  // Started on first use: a scene without bodies has no world.
  PhysicsWorld& physics();
  PhysicsWorld* physicsIfAny() { return physics_.get(); }

  // State that lives exactly as long as the scene; handlers may point into it.
  template <class T, class... A>
  T& keep(A&&... args) {
    auto p = std::make_shared<T>(std::forward<A>(args)...);
    T& ref = *p;
    kept_.push_back({std::type_index(typeid(T)), std::move(p)});
    return ref;
  }

  // The first state of exactly type T that the scene keeps, or null: how tests and tools read a running
  // scene's state without the scene publishing it anywhere else.
  template <class T>
  T* kept() {
    for (auto& k : kept_)
      if (k.type == std::type_index(typeid(T))) return static_cast<T*>(k.state.get());
    return nullptr;
  }

  GroupPtr view;

 private:
  SceneHost& host_;
  std::string name_;
  std::unique_ptr<PhysicsWorld> physics_;
  struct Kept {
    std::type_index type;
    std::shared_ptr<void> state;
  };
  std::vector<Kept> kept_;
};

// The constructor of a scene: builds its screen and returns its group.
using SceneFactory = std::function<GroupPtr(SceneContext&)>;

class SceneManager {
 public:
  explicit SceneManager(SceneHost& host);
  ~SceneManager();

  void registerScene(const std::string& name, SceneFactory f);
  bool has(const std::string& name) const { return factories_.count(name) > 0; }
  std::vector<std::string> names() const;

  // Asks for a change; it happens once the running handler has returned.
  void gotoScene(const std::string& name);
  bool pending() const { return pending_.has_value(); }
  // Builds the asked-for scene and disposes of the old one. Returns whether a change happened.
  bool applyPending();

  SceneContext* current() { return current_.get(); }
  // The scene being built while its constructor runs, else the showing one.
  SceneContext* active() { return buildingCtx_ ? buildingCtx_ : current_.get(); }
  const std::string& currentName() const { return currentName_; }
  // Bumped at every change, so loops over the old scene's handlers can stop.
  uint64_t generation() const { return generation_; }
  void shutdown();

  // The group that holds the showing scene's view.
  GroupPtr layer;

 private:
  SceneHost& host_;
  std::map<std::string, SceneFactory> factories_;
  std::unique_ptr<SceneContext> current_;
  std::string currentName_;
  std::optional<std::string> pending_;
  uint64_t generation_ = 0;
  bool building_ = false;
  SceneContext* buildingCtx_ = nullptr;
};

}  // namespace eng
