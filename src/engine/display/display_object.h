#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/display/live_count.h"

namespace eng {

class Group;
class Body;
class DisplayObject;
class TouchInput;

enum class Kind { Group, Image, Sprite, Text, Rect, RoundRect, Line, Circle };
const char* kindName(Kind k);

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0;            // content coordinates
  double xStart = 0, yStart = 0;  // where this touch began
  int id = 1;
  DisplayObject* target = nullptr;
  TouchInput* input = nullptr;  // the delivery it came from; null for an event made by hand
};
using TouchHandler = std::function<void(const TouchEvent&)>;

struct WheelEvent {
  double x = 0, y = 0;    // pointer, content coordinates
  double dx = 0, dy = 0;  // wheel steps
};
using WheelHandler = std::function<void(const WheelEvent&)>;

// A node of the display tree. Position is the anchor point in the parent's space; by default the anchor
// is the centre (0.5, 0.5). Rotation is in degrees, clockwise on screen; scale applies about the anchor.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind_(k) { ++liveDisplayObjects; }
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  double x() const { return x_; }
  double y() const { return y_; }
  void setX(double v) { setPosition(v, y_); }
  void setY(double v) { setPosition(x_, v); }
  void setPosition(double x, double y);
  double rotation() const { return rotation_; }
  void setRotation(double deg);

  double xScale() const { return xScale_; }
  double yScale() const { return yScale_; }
  void setXScale(double s) { xScale_ = s; }
  void setYScale(double s) { yScale_ = s; }
  void setScale(double sx, double sy) { xScale_ = sx, yScale_ = sy; }
  void setScale(double s) { setScale(s, s); }

  double alpha() const { return alpha_; }
  void setAlpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }

  bool isVisible() const { return visible_; }  // own flag only
  void setVisible(bool v) { visible_ = v; }
  void show() { visible_ = true; }
  void hide() { visible_ = false; }
  // Visible with every parent, and attached to a tree whose root is visible.
  bool shown() const;

  double anchorX() const { return anchorX_; }
  double anchorY() const { return anchorY_; }
  void setAnchor(double ax, double ay) { anchorX_ = ax, anchorY_ = ay; }

  // Own size, before scaling. Groups report the bounds of their children.
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }

  Group* parent() const { return parent_; }
  // Detaches from the parent and releases handlers and body: the object is done with.
  void removeSelf();
  void toFront();

  void setTouchHandler(TouchHandler h) { touch_ = std::move(h); }
  bool hasTouchHandler() const { return bool(touch_); }
  const TouchHandler& touchHandler() const { return touch_; }
  void setWheelHandler(WheelHandler h) { wheel_ = std::move(h); }
  const WheelHandler& wheelHandler() const { return wheel_; }

  Body* body() const { return body_; }

  // Tag that contact handlers use to tell bodies apart.
  std::string myName;
  // Free label for dumps and debugging.
  std::string name;
  // The id of a control ("control.go"), given where the control is made: keys, pads, the autopilot and
  // the tests find controls by it, never by the picture they show. Not drawn and not dumped.
  std::string control;

  Affine localTransform() const;
  Affine worldTransform() const;
  // Top-left of the own box in local space (the anchor shifts it).
  virtual Vec2 boxOrigin() const { return {-anchorX_ * width(), -anchorY_ * height()}; }
  // Centre of the own box on screen.
  Vec2 screenCentre() const;
  // Is the screen point over this object (respecting rotation and scale)?
  virtual bool hitTest(double sx, double sy) const;

  // Drops handlers, body and children; breaks every reference cycle a handler may hold.
  virtual void dispose();

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  friend class Body;
  friend class PhysicsWorld;
  Kind kind_;
  double x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  double anchorX_ = 0.5, anchorY_ = 0.5;
  bool visible_ = true;
  Group* parent_ = nullptr;
  TouchHandler touch_;
  WheelHandler wheel_;
  Body* body_ = nullptr;
};

using ObjectPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) { setAnchor(0, 0); }
  ~Group() override;

  // Appends on top; an object in another group moves here.
  void insert(const ObjectPtr& child);
  void remove(DisplayObject* child);  // detaches without disposing
  const std::vector<ObjectPtr>& children() const { return children_; }
  size_t numChildren() const { return children_.size(); }
  void moveToFront(DisplayObject* child);

  double width() const override;
  double height() const override;
  bool hitTest(double sx, double sy) const override;
  void dispose() override;

  // Root of a tree: the stage group is the only one that counts as attached.
  bool isRoot = false;

  // Content clip in local units (scroll views); zero size means no clip.
  double clipX = 0, clipY = 0, clipW = 0, clipH = 0;

 private:
  void bounds(double& x0, double& y0, double& x1, double& y1) const;
  std::vector<ObjectPtr> children_;
};
using GroupPtr = std::shared_ptr<Group>;

class Image : public DisplayObject {
 public:
  Image(std::string file, double w, double h) : DisplayObject(Kind::Image), file_(std::move(file)) {
    width_ = w, height_ = h;
  }
  const std::string& file() const { return file_; }
  // Shows another picture of the same size (two looks of one object, one body).
  void setFile(std::string file) { file_ = std::move(file); }
  void setSize(double w, double h) { width_ = w, height_ = h; }

 private:
  std::string file_;
};

struct SpriteSequence {
  std::string name;
  int start = 1;      // first frame, from 1
  int count = 1;      // number of frames
  double time = 0;    // ms for the whole sequence
  int loopCount = 0;  // 0 loops without end
};

class Sprite : public DisplayObject {
 public:
  Sprite(std::string sheet, int frameW, int frameH, int numFrames, std::vector<SpriteSequence> seqs);
  const std::string& file() const { return sheet_; }
  int frameWidth() const { return int(width_); }
  int frameHeight() const { return int(height_); }
  int numFrames() const { return numFrames_; }

  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  void setSequence(const std::string& name);  // selects and rewinds to its first frame
  const std::string& sequence() const { return seqs_[seq_].name; }
  void setFrame(int indexInSequence);  // from 1
  int frame() const { return frameInSeq_; }
  // Sheet frame (from 1) showing now.
  int sheetFrame() const { return seqs_[seq_].start + frameInSeq_ - 1; }

  // Advanced by the engine every frame.
  void advance(double nowMs);

 private:
  std::string sheet_;
  int numFrames_;
  std::vector<SpriteSequence> seqs_;
  size_t seq_ = 0;
  int frameInSeq_ = 1;
  bool playing_ = false;
  double playStart_ = -1;  // clock of frame 1 of the current run
  int startFrame_ = 1;
};

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string font, double size, bool embossed = false);
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }
  double fontSize() const { return size_; }
  bool embossed() const { return embossed_; }
  Color fill{255, 255, 255, 255};
  void setFill(uint8_t r, uint8_t g, uint8_t b) { fill = {r, g, b, 255}; }
  // A rim round every glyph, drawn under the fill (width in content units, 0: none): light text stays
  // readable over a backdrop of any colour, light ones included.
  double outlineWidth = 0;
  Color outlineColor{0, 0, 0, 255};
  void setOutline(double w, Color c = {0, 0, 0, 255}) { outlineWidth = w, outlineColor = c; }

 private:
  void measure();
  std::string text_, font_;
  double size_;
  bool embossed_;
};

class Rect : public DisplayObject {
 public:
  Rect(double w, double h, double radius = 0)
      : DisplayObject(radius > 0 ? Kind::RoundRect : Kind::Rect), radius_(radius) {
    width_ = w, height_ = h;
  }
  void setSize(double w, double h) { width_ = w, height_ = h; }
  double cornerRadius() const { return radius_; }
  Color fill{255, 255, 255, 255};
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;
  void setFill(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { fill = {r, g, b, a}; }
  void setStroke(uint8_t r, uint8_t g, uint8_t b, double w) { stroke = {r, g, b, 255}, strokeWidth = w; }

 private:
  double radius_;
};

class Line : public DisplayObject {
 public:
  // Points are relative to the object's position; the first point sits at (x, y).
  explicit Line(std::vector<Vec2> pts);
  const std::vector<Vec2>& points() const { return pts_; }
  void append(Vec2 p);
  Color color{255, 255, 255, 255};
  double lineWidth = 1;
  // Round ends and joints, so short pieces drawn one after another read as one stroke.
  bool roundEnds = false;
  void setColor(uint8_t r, uint8_t g, uint8_t b) { color = {r, g, b, 255}; }
  Vec2 boxOrigin() const override { return min_; }

 private:
  void refit();
  std::vector<Vec2> pts_;
  Vec2 min_;
};

class Circle : public DisplayObject {
 public:
  explicit Circle(double r) : DisplayObject(Kind::Circle), radius_(r) { width_ = height_ = 2 * r; }
  double radius() const { return radius_; }
  Color fill{255, 255, 255, 255};
  Color stroke{0, 0, 0, 0};
  double strokeWidth = 0;
  void setFill(uint8_t r, uint8_t g, uint8_t b) { fill = {r, g, b, 255}; }
  bool hitTest(double sx, double sy) const override;

 private:
  double radius_;
};

// Factories. Images and sheets take their size from the picture file.
GroupPtr newGroup();
std::shared_ptr<Image> newImage(const std::string& file);
std::shared_ptr<Image> newImageRect(const std::string& file, double w, double h);
std::shared_ptr<Sprite> newSprite(const std::string& sheet, int frameW, int frameH,
                                  std::vector<SpriteSequence> seqs);
std::shared_ptr<Text> newText(const std::string& text, double x, double y, const std::string& font,
                              double size);
std::shared_ptr<Text> newEmbossedText(const std::string& text, double x, double y, const std::string& font,
                                      double size);
std::shared_ptr<Rect> newRect(double x, double y, double w, double h);
std::shared_ptr<Rect> newRoundedRect(double x, double y, double w, double h, double radius);
std::shared_ptr<Line> newLine(double x1, double y1, double x2, double y2);
std::shared_ptr<Circle> newCircle(double x, double y, double r);

// Calls fn for every object of the tree, bottom of the stack first.
void forEachObject(DisplayObject& root, const std::function<void(DisplayObject&)>& fn);

}  // namespace eng
