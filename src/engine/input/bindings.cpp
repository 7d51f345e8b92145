#include "engine/input/bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/host/engine.h"

namespace eng {

std::string inputName(const std::string& sdlName) {
  std::string out;
  for (unsigned char c : sdlName) out += c == ' ' ? '_' : char(std::tolower(c));
  return out;
}

DisplayObject* findShown(Group& root, const std::string& name) {
  DisplayObject* found = nullptr;
  // Later in the walk is higher in the stack: the last match is the topmost.
  forEachObject(root, [&](DisplayObject& o) {
    if (o.name == name && o.shown()) found = &o;
  });
  return found;
}

Bindings::Rule& Bindings::rule(const std::string& input) {
  auto [it, fresh] = rules_.try_emplace(input);
  if (fresh) it->second.touchId = kFirstTouchId + int(rules_.size()) - 1;
  return it->second;
}

void Bindings::bind(const std::string& input, std::vector<std::string> controls) {
  auto& r = rule(input);
  r.controls.insert(r.controls.end(), controls.begin(), controls.end());
}

void Bindings::bindStep(const std::string& input, const std::string& strip, int step,
                        std::function<bool(const DisplayObject&)> chosen) {
  rule(input).steps.push_back({strip, step, std::move(chosen)});
}

void Bindings::bindAlert(const std::string& input, int button) { rule(input).alertButton = button; }

void Bindings::clear() {
  rules_.clear();
  held_.clear();
  steppedStrip_.reset();
  steppedTile_ = -1;
}

bool Bindings::touchTile(Engine& e, const Step& s, int id, double& x, double& y) {
  auto* strip = dynamic_cast<Group*>(findShown(*e.stage, s.strip));
  if (!strip || strip->clipW <= 0) return false;
  Group* content = nullptr;
  for (auto& c : strip->children())
    if (c->kind() == Kind::Group) content = static_cast<Group*>(c.get());
  if (!content) return false;
  std::vector<DisplayObject*> tiles;
  for (auto& c : content->children())
    if (c->isVisible() && c->hasTouchHandler()) tiles.push_back(c.get());
  if (tiles.empty()) return false;
  std::stable_sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->x() < b->x(); });

  int current = -1;
  if (s.chosen)
    for (size_t i = 0; i < tiles.size() && current < 0; ++i)
      if (s.chosen(*tiles[i])) current = int(i);
  if (current < 0 && steppedStrip_.lock().get() == strip) current = steppedTile_;
  int next = current < 0 ? 0 : std::clamp(current + s.step, 0, int(tiles.size()) - 1);
  DisplayObject* tile = tiles[size_t(next)];

  // Bring the whole tile inside the strip's clip, as a drag would, before the touch lands on it.
  Affine m = tile->localTransform();
  Vec2 o = tile->boxOrigin();
  double left = m.apply(o).x, right = left;
  for (Vec2 p : {Vec2{o.x + tile->width(), o.y}, Vec2{o.x, o.y + tile->height()},
                 Vec2{o.x + tile->width(), o.y + tile->height()}}) {
    left = std::min(left, m.apply(p).x);
    right = std::max(right, m.apply(p).x);
  }
  double scroll = -content->x();
  double viewLeft = scroll + strip->clipX, viewRight = viewLeft + strip->clipW;
  if (right > viewRight) scroll += right - viewRight;
  if (left < viewLeft) scroll -= viewLeft - left;
  content->setX(-scroll);

  steppedStrip_ = strip->shared_from_this();
  steppedTile_ = next;
  Vec2 c = tile->screenCentre();
  x = c.x, y = c.y;
  e.deliverTouch(TouchPhase::Began, x, y, id);
  return true;
}

bool Bindings::press(Engine& e, const std::string& input) {
  auto it = rules_.find(input);
  if (it == rules_.end() || held_.count(input)) return false;
  const Rule& r = it->second;
  if (e.dialogs.alertOpen() || e.dialogs.composerOpen()) {
    // The game beneath a native alert sees nothing; the alert takes its own keys.
    if (r.alertButton < 0) return false;
    if (e.dialogs.composerOpen()) return e.dialogs.answerComposer(r.alertButton == 1 ? "cancelled" : "sent");
    int n = r.alertButton;
    if (n == 0) {
      auto alert = e.dialogs.alertJson();
      n = int(alert["buttons"].size());
    }
    return e.dialogs.answerAlert(n);
  }
  for (auto& name : r.controls) {
    if (DisplayObject* o = findShown(*e.stage, name); o && o->hasTouchHandler()) {
      Vec2 c = o->screenCentre();
      held_[input] = {r.touchId, c.x, c.y};
      e.deliverTouch(TouchPhase::Began, c.x, c.y, r.touchId);
      return true;
    }
  }
  for (auto& s : r.steps) {
    double x, y;
    if (touchTile(e, s, r.touchId, x, y)) {
      held_[input] = {r.touchId, x, y};
      return true;
    }
  }
  return false;
}

bool Bindings::release(Engine& e, const std::string& input) {
  auto it = held_.find(input);
  if (it == held_.end()) return false;
  Held h = it->second;
  held_.erase(it);
  // A finger comes up where it went down, whatever now lies there.
  e.deliverTouch(TouchPhase::Ended, h.x, h.y, h.id);
  return true;
}

void Bindings::releaseAll(Engine& e) {
  while (!held_.empty()) release(e, held_.begin()->first);
}

}  // namespace eng
