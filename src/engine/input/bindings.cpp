#include "engine/input/bindings.h"

#include <algorithm>
#include <cctype>

#include "engine/device/dialogs.h"

namespace eng {

std::string inputName(const std::string& sdlName) {
  std::string out;
  for (unsigned char c : sdlName) out += c == ' ' ? '_' : char(std::tolower(c));
  return out;
}

namespace {
template <class Match>
std::vector<DisplayObject*> shownControls(Group& root, Match match) {
  std::vector<DisplayObject*> out;
  forEachObject(root, [&](DisplayObject& o) {
    if (o.hasTouchHandler() && o.shown() && !o.control.empty() && match(o.control)) out.push_back(&o);
  });
  return out;
}
}  // namespace

std::vector<DisplayObject*> findControls(Group& root, const std::string& id) {
  return shownControls(root, [&](const std::string& c) { return c == id; });
}

std::vector<DisplayObject*> findControlRow(Group& root, const std::string& row) {
  return shownControls(root, [&](const std::string& c) {
    return c.compare(0, row.size(), row) == 0 && (c.size() == row.size() || c[row.size()] == '.');
  });
}

DisplayObject* findControl(Group& root, const std::string& id) {
  auto found = findControls(root, id);
  return found.empty() ? nullptr : found.back();
}

namespace {
// Left and right edge of an object's box on screen.
std::pair<double, double> screenSpan(const DisplayObject& o) {
  Affine m = o.worldTransform();
  Vec2 b = o.boxOrigin();
  double lo = 1e300, hi = -1e300;
  for (Vec2 p : {b, Vec2{b.x + o.width(), b.y}, Vec2{b.x, b.y + o.height()},
                 Vec2{b.x + o.width(), b.y + o.height()}}) {
    double x = m.apply(p).x;
    lo = std::min(lo, x), hi = std::max(hi, x);
  }
  return {lo, hi};
}

// Moves the content of the nearest clipped group around the tile so that the whole tile is inside the clip,
// as a drag of the strip would. Clipped groups are taken to be unscaled.
void scrollIntoView(DisplayObject& tile) {
  DisplayObject* moved = &tile;
  for (Group* g = tile.parent(); g; moved = g, g = g->parent()) {
    if (g->clipW <= 0 || g->clipH <= 0) continue;
    if (moved == &tile) return;  // nothing between the clip and the tile to move
    Affine m = g->worldTransform();
    double viewLeft = m.apply({g->clipX, 0}).x, viewRight = m.apply({g->clipX + g->clipW, 0}).x;
    auto [left, right] = screenSpan(tile);
    double shift = 0;
    if (right > viewRight) shift = viewRight - right;
    if (left + shift < viewLeft) shift = viewLeft - left;
    moved->setX(moved->x() + shift);
    return;
  }
}
}  // namespace

Bindings::Rule& Bindings::rule(const std::string& input) {
  auto [it, fresh] = rules_.try_emplace(input);
  if (fresh) it->second.touchId = kFirstTouchId + int(rules_.size()) - 1;
  return it->second;
}

void Bindings::bind(const std::string& input, std::vector<std::string> controls) {
  auto& r = rule(input);
  r.controls.insert(r.controls.end(), controls.begin(), controls.end());
}

void Bindings::bindStep(const std::string& input, const std::string& row, int step,
                        std::function<bool(const DisplayObject&)> chosen) {
  rule(input).steps.push_back({row, step, std::move(chosen)});
}

void Bindings::bindAlert(const std::string& input, int button) { rule(input).alertButton = button; }

void Bindings::clear() {
  rules_.clear();
  held_.clear();
  stepped_.reset();
}

bool Bindings::touchTile(BindingHost& e, const Step& s, int id, double& x, double& y) {
  auto tiles = findControlRow(e.bindingRoot(), s.row);
  if (tiles.empty()) return false;
  std::stable_sort(tiles.begin(), tiles.end(),
                   [](auto* a, auto* b) { return a->screenCentre().x < b->screenCentre().x; });
  int current = -1;
  auto last = stepped_.lock();
  for (size_t i = 0; i < tiles.size() && current < 0; ++i)
    if (s.chosen ? s.chosen(*tiles[i]) : tiles[i] == last.get()) current = int(i);
  if (current < 0 && s.chosen)
    for (size_t i = 0; i < tiles.size() && current < 0; ++i)
      if (tiles[i] == last.get()) current = int(i);
  int next = current < 0 ? 0 : std::clamp(current + s.step, 0, int(tiles.size()) - 1);
  DisplayObject* tile = tiles[size_t(next)];
  scrollIntoView(*tile);
  stepped_ = tile->shared_from_this();
  Vec2 c = tile->screenCentre();
  e.deliverTouch(TouchPhase::Began, c.x, c.y, id);
  // A chosen tile may grow: keep all of it in view. The finger still comes up where it went down, as a
  // finger that has not moved, so the strip takes it for no drag.
  if (tile->shown()) scrollIntoView(*tile);
  x = c.x, y = c.y;
  return true;
}

bool Bindings::press(BindingHost& e, const std::string& input) {
  auto it = rules_.find(input);
  if (it == rules_.end() || held_.count(input)) return false;
  const Rule& r = it->second;
  if (e.bindingDialogs().alertOpen() || e.bindingDialogs().composerOpen()) {
    // The game beneath a native alert sees nothing; the alert takes its own keys.
    if (r.alertButton < 0) return false;
    if (r.alertButton == kDecline || (r.alertButton == 1 && e.bindingDialogs().composerOpen()))
      return e.bindingDialogs().decline();
    if (e.bindingDialogs().composerOpen()) return e.bindingDialogs().answerComposer("sent");
    return e.bindingDialogs().answerAlert(r.alertButton);
  }
  for (auto& name : r.controls) {
    if (auto found = findControls(e.bindingRoot(), name); !found.empty()) {
      Vec2 c = found.back()->screenCentre();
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

bool Bindings::release(BindingHost& e, const std::string& input) {
  auto it = held_.find(input);
  if (it == held_.end()) return false;
  Held h = it->second;
  held_.erase(it);
  // A finger comes up where it went down, whatever now lies there.
  e.deliverTouch(TouchPhase::Ended, h.x, h.y, h.id);
  return true;
}

std::vector<std::string> Bindings::controlIds() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (auto& [input, r] : rules_) {
    for (auto& c : r.controls) add(c);
    for (auto& s : r.steps) add(s.row);
  }
  return out;
}

std::vector<std::string> Bindings::heldInputs() const {
  std::vector<std::string> out;
  for (auto& [name, h] : held_) out.push_back(name);
  return out;
}

void Bindings::releaseAll(BindingHost& e) {
  while (!held_.empty()) release(e, held_.begin()->first);
}

}  // namespace eng
