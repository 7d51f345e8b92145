/*
 * Builds, swaps and tears down scenes. gotoScene only notes a name; a later applyPending runs that
 * scene's factory on a fresh context, makes the result current and destroys the old one. During
 * the swap the host hears first that the scene changed, then, from the old context's destructor,
 * that it is closing.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/log.h"
#include "engine/time/clock.h"

namespace eng {

SceneContext::SceneContext(SceneHost& host, std::string name)
    : input(host.sceneInput()),
      timers(host.sceneClock()),
      tweens(host.sceneClock()),
      host_(host),
      name_(std::move(name)) {}

SceneContext::~SceneContext() {
  // Handlers first, so nothing runs against what is being taken apart.
  frames.clear();
  timers.cancelAll();
  tweens.cancelAll();
  host_.sceneClosing(*this);
  if (view) {
    if (view->parent()) view->parent()->remove(view.get());
    view->dispose();
  }
  physics_.reset();
  while (!kept_.empty()) kept_.pop_back();  // newest first
  view.reset();
}

PhysicsWorld& SceneContext::physics() {
  if (!physics_) physics_ = std::make_unique<PhysicsWorld>();
  return *physics_;
}

SceneManager::SceneManager(SceneHost& host) : layer(newGroup()), host_(host) {}

SceneManager::~SceneManager() { shutdown(); }

void SceneManager::shutdown() {
  pending_.reset();
  current_.reset();
}

void SceneManager::registerScene(const std::string& name, SceneFactory f) { factories_[name] = std::move(f); }

std::vector<std::string> SceneManager::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : factories_) out.push_back(k);
  return out;
}

void SceneManager::gotoScene(const std::string& name) {
  if (!has(name)) {
    logWarning("No scene named " + name);
    return;
  }
  // A second request before applyPending runs replaces the first.
  pending_ = name;
}

bool SceneManager::applyPending() {
  // A call made while a factory runs does nothing; a name that factory asks for stays in pending_
  // for the next call.
  if (!pending_ || building_) return false;
  std::string name = *pending_;
  pending_.reset();
  ++generation_;
  auto next = std::make_unique<SceneContext>(host_, name);
  building_ = true;
  buildingCtx_ = next.get();
  GroupPtr g = factories_[name](*next);
  buildingCtx_ = nullptr;
  building_ = false;
  // A factory may return null; the scene then gets a new group, so there is a view to insert
  // below.
  next->view = g ? g : newGroup();
  // The old scene goes after the new one is built, as a change builds first and then disposes.
  auto old = std::move(current_);
  current_ = std::move(next);
  currentName_ = name;
  host_.sceneChanged();
  old.reset();
  layer->insert(current_->view);
  return true;
}

}  // namespace eng
