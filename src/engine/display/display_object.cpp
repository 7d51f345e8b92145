/*
 * Builds and runs the tree of objects that make up the picture: placing them, measuring them,
 * finding what lies under a point and stepping sprite frames. Groups own their children through
 * shared pointers, while each child holds a plain pointer back to its group, so the code that
 * changes the tree keeps both sides in step. Points travel up through local transforms to the
 * screen, and hit tests run the same path inverted. Sizes come from the picture files and fonts
 * when an object is made, or from the children each time a group is asked. A sprite moves on only
 * when advance is given the clock.
 */
#include "engine/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/assets.h"
#include "engine/physics/physics_world.h"

namespace eng {

// No default case, so a compiler can warn when a new kind has no name here; a value outside the
// enum gives "?".
const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group:
      return "group";
    case Kind::Image:
      return "image";
    case Kind::Sprite:
      return "sprite";
    case Kind::Text:
      return "text";
    case Kind::Rect:
      return "rect";
    case Kind::RoundRect:
      return "roundrect";
    case Kind::Line:
      return "line";
    case Kind::Circle:
      return "circle";
  }
  return "?";
}

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

DisplayObject::~DisplayObject() {
  --liveDisplayObjects;
  if (body_) body_->destroy();
}

// setX and setY come through here too, so an attached body is told of every move.
void DisplayObject::setPosition(double x, double y) {
  x_ = x, y_ = y;
  if (body_) body_->followObject();
}

void DisplayObject::setRotation(double deg) {
  rotation_ = deg;
  if (body_) body_->followObject();
}

// Climbs to the top of the tree: one hidden ancestor is enough for false, and so is a top that is
// not a group marked isRoot.
bool DisplayObject::shown() const {
  const DisplayObject* o = this;
  while (o) {
    if (!o->visible_) return false;
    if (!o->parent_) return o->kind_ == Kind::Group && static_cast<const Group*>(o)->isRoot;
    o = o->parent_;
  }
  return false;
}

void DisplayObject::removeSelf() {
  // The object must already be owned by a shared_ptr, or shared_from_this throws.
  auto keep = shared_from_this();  // survive our own removal until we return
  if (parent_) parent_->remove(this);
  dispose();
}

void DisplayObject::toFront() {
  if (parent_) parent_->moveToFront(this);
}

Affine DisplayObject::localTransform() const { return Affine::trs(x_, y_, rotation_, xScale_, yScale_); }

Affine DisplayObject::worldTransform() const {
  Affine m = localTransform();
  // Each parent multiplies from the left, so a point passes through the object's own transform
  // first and the outermost group's last.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

// Differs from the position unless the anchor is central: an unscaled 100 by 40 box at (10, 10)
// with anchor (0, 0) has its centre at (60, 30).
Vec2 DisplayObject::screenCentre() const {
  Vec2 o = boxOrigin();
  return worldTransform().apply({o.x + width() / 2, o.y + height() / 2});
}

bool DisplayObject::hitTest(double sx, double sy) const {
  // Taking the point into local space lets a rotated or scaled object be tested as a plain box,
  // edges included.
  Vec2 p = worldTransform().inverse().apply({sx, sy});
  Vec2 o = boxOrigin();
  return p.x >= o.x && p.x <= o.x + width() && p.y >= o.y && p.y <= o.y + height();
}

void DisplayObject::dispose() {
  touch_ = nullptr;
  wheel_ = nullptr;
  if (body_) body_->destroy();
}

// ---- Group

Group::~Group() {
  // Children held elsewhere outlive the group, and their parent pointer would dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

// Inserting a child this group already holds takes it out and appends it again, which brings it to
// the top.
void Group::insert(const ObjectPtr& child) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->parent_->remove(child.get());
  child->parent_ = this;
  children_.push_back(child);
}

void Group::remove(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  // May drop the last reference and destroy the child, so its parent pointer is cleared first.
  children_.erase(it);
}

void Group::moveToFront(DisplayObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;
  children_.erase(it);
  children_.push_back(keep);
}

// Finds the box round all children, hidden ones included, in this group's own space. All four
// corners are transformed because rotation can make any of them the extreme: a centred 10 by 20
// child turned 90 degrees spans 20 by 10.
void Group::bounds(double& x0, double& y0, double& x1, double& y1) const {
  x0 = y0 = 1e300;
  x1 = y1 = -1e300;
  for (auto& c : children_) {
    // A child group's size walks its own children: once each.
    Vec2 o = c->boxOrigin();
    double w = c->width(), h = c->height();
    Affine m = c->localTransform();
    for (Vec2 p : {Vec2{o.x, o.y}, Vec2{o.x + w, o.y}, Vec2{o.x, o.y + h}, Vec2{o.x + w, o.y + h}}) {
      Vec2 q = m.apply(p);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
  }
  // Still inverted only when no child was measured; an empty group has zero size.
  if (x0 > x1) x0 = y0 = x1 = y1 = 0;
}

double Group::width() const {
  double x0, y0, x1, y1;
  bounds(x0, y0, x1, y1);
  return x1 - x0;
}

double Group::height() const {
  double x0, y0, x1, y1;
  bounds(x0, y0, x1, y1);
  return y1 - y0;
}

bool Group::hitTest(double sx, double sy) const {
  // With a clip set, its window alone decides, whether or not a child lies under the point.
  if (clipW > 0 && clipH > 0) {
    Vec2 p = worldTransform().inverse().apply({sx, sy});
    return p.x >= clipX && p.x <= clipX + clipW && p.y >= clipY && p.y <= clipY + clipH;
  }
  for (auto& c : children_)
    if (c->isVisible() && c->hitTest(sx, sy)) return true;
  return false;
}

void Group::dispose() {
  DisplayObject::dispose();
  // The list is emptied before any child is disposed, so code reached from there finds a group
  // without children.
  auto kids = std::move(children_);
  children_.clear();
  for (auto& c : kids) {
    c->parent_ = nullptr;
    c->dispose();
  }
}

// ---- Sprite

Sprite::Sprite(std::string sheet, int frameW, int frameH, int numFrames, std::vector<SpriteSequence> seqs)
    : DisplayObject(Kind::Sprite),
      sheet_(std::move(sheet)),
      numFrames_(std::max(1, numFrames)),
      seqs_(std::move(seqs)) {
  width_ = frameW, height_ = frameH;
  if (seqs_.empty()) seqs_.push_back({"default", 1, numFrames_, 1000, 0});
  // Start is clamped first because the room for count depends on it: in a sheet of 8 frames, start
  // 6 with count 5 becomes count 3.
  for (auto& s : seqs_) {
    s.start = std::clamp(s.start, 1, numFrames_);
    s.count = std::clamp(s.count, 1, numFrames_ - s.start + 1);
  }
}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  playStart_ = -1;  // anchored at the next advance
  startFrame_ = frameInSeq_;
}

void Sprite::pause() { playing_ = false; }

void Sprite::setSequence(const std::string& sequence) {
  // An unknown name keeps the current sequence, yet the sprite is still rewound and stopped.
  for (size_t i = 0; i < seqs_.size(); ++i)
    if (seqs_[i].name == sequence) seq_ = i;
  frameInSeq_ = 1;
  playing_ = false;
}

void Sprite::setFrame(int f) {
  frameInSeq_ = std::clamp(f, 1, seqs_[seq_].count);
  // A running sprite is anchored afresh, so it goes on from the chosen frame rather than from the
  // old clock.
  if (playing_) {
    playStart_ = -1;
    startFrame_ = frameInSeq_;
  }
}

// The frame is worked out from the time since the anchor, not added up per call, so slow frames
// skip ahead without drift. With 4 frames in 1000 ms from frame 1, 500 ms gives 2 steps and frame
// 3.
void Sprite::advance(double nowMs) {
  if (!playing_) return;
  if (playStart_ < 0) {
    playStart_ = nowMs;
    return;
  }
  const SpriteSequence& s = seqs_[seq_];
  double perFrame = s.time > 0 ? s.time / s.count : 1000.0 / 30.0;
  // The small addition keeps a quotient just under a whole number from losing a step.
  long steps = long(std::floor((nowMs - playStart_) / perFrame + 1e-9));
  long pos = (startFrame_ - 1) + steps;
  // The starting frame counts towards the loops: one loop of 4 begun at frame 3 ends after 2
  // steps, resting on frame 4.
  if (s.loopCount > 0 && pos >= long(s.count) * s.loopCount) {
    frameInSeq_ = s.count;
    playing_ = false;
    return;
  }
  frameInSeq_ = int(pos % s.count) + 1;
}

// ---- Text

Text::Text(std::string text, std::string font, double size, bool embossed)
    : DisplayObject(Kind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      size_(size),
      embossed_(embossed) {
  measure();
}

void Text::setText(std::string t) {
  if (t == text_) return;  // screens refresh their labels every frame; measuring is the costly part
  text_ = std::move(t);
  measure();
}

void Text::measure() {
  auto [w, h] = Assets::instance().textSize(font_, int(std::lround(size_)), text_);
  width_ = w, height_ = h;
}

// ---- Line

Line::Line(std::vector<Vec2> pts) : DisplayObject(Kind::Line), pts_(std::move(pts)) {
  setAnchor(0, 0);
  refit();
}

void Line::append(Vec2 p) {
  pts_.push_back(p);
  refit();
}

void Line::refit() {
  // Starting from zero keeps the object's own position inside the box even when every point lies
  // to one side of it.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (auto& p : pts_)
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  width_ = x1 - x0, height_ = y1 - y0;
  min_ = {x0, y0};
}

// ---- Circle

bool Circle::hitTest(double sx, double sy) const {
  // Measured in local space, so a circle scaled unevenly is hit as the ellipse it becomes.
  Vec2 p = worldTransform().inverse().apply({sx, sy});
  Vec2 o = boxOrigin();
  double cx = o.x + radius_, cy = o.y + radius_;
  return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= radius_ * radius_;
}

// ---- factories

GroupPtr newGroup() { return std::make_shared<Group>(); }

std::shared_ptr<Image> newImage(const std::string& file) {
  auto [w, h] = Assets::instance().imageSize(file);
  return std::make_shared<Image>(file, w, h);
}

std::shared_ptr<Image> newImageRect(const std::string& file, double w, double h) {
  Assets::instance().surface(file);  // says so once if it is missing
  return std::make_shared<Image>(file, w, h);
}

std::shared_ptr<Sprite> newSprite(const std::string& sheet, int frameW, int frameH,
                                  std::vector<SpriteSequence> seqs) {
  auto [w, h] = Assets::instance().imageSize(sheet);
  (void)h;
  // Counts whole frames across the width only: a sheet 130 wide with frames of 32 holds 4, and the
  // rest is ignored.
  int frames = frameW > 0 ? std::max(1, w / frameW) : 1;
  return std::make_shared<Sprite>(sheet, frameW, frameH, frames, std::move(seqs));
}

std::shared_ptr<Text> newText(const std::string& text, double x, double y, const std::string& font,
                              double size) {
  auto t = std::make_shared<Text>(text, font, size);
  t->setPosition(x, y);
  return t;
}

std::shared_ptr<Text> newEmbossedText(const std::string& text, double x, double y, const std::string& font,
                                      double size) {
  auto t = std::make_shared<Text>(text, font, size, true);
  t->setPosition(x, y);
  return t;
}

std::shared_ptr<Rect> newRect(double x, double y, double w, double h) {
  auto r = std::make_shared<Rect>(w, h);
  r->setPosition(x, y);
  return r;
}

std::shared_ptr<Rect> newRoundedRect(double x, double y, double w, double h, double radius) {
  // Rect picks its kind by a radius above zero, so the tiny value keeps this a RoundRect.
  auto r = std::make_shared<Rect>(w, h, radius > 0 ? radius : 0.001);
  r->setPosition(x, y);
  return r;
}

std::shared_ptr<Line> newLine(double x1, double y1, double x2, double y2) {
  // Points are stored relative to the start: (10, 10) to (30, 15) becomes (0, 0) and (20, 5).
  auto l = std::make_shared<Line>(std::vector<Vec2>{{0, 0}, {x2 - x1, y2 - y1}});
  l->setPosition(x1, y1);
  return l;
}

std::shared_ptr<Circle> newCircle(double x, double y, double r) {
  auto c = std::make_shared<Circle>(r);
  c->setPosition(x, y);
  return c;
}

void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& fn) {
  fn(root);
  if (root.kind() == Kind::Group) {
    // Taken after fn has seen the group, so children it adds there are visited; the copy also
    // keeps removed ones alive until their turn.
    auto kids = static_cast<Group&>(root).children();  // copy: fn may change the tree
    for (auto& c : kids) forEachObject(*c, fn);
  }
}

}  // namespace eng
