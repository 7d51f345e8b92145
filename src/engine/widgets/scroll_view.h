#pragma once
#include <memory>

#include "engine/display/display_object.h"

namespace eng {

struct ScrollViewOptions {
  double left = 0, top = 0;
  double width = 800, height = 240;
  // Right edge of the content in content units; 0 measures the content's children.
  double contentWidth = 0;
  // Content units per wheel step.
  double wheelStep = 80;
};

// A strip that scrolls horizontally only, by dragging or with the mouse wheel. Its view takes every
// touch over the strip without claiming it, so objects inside still get the same touches.
class ScrollView {
 public:
  explicit ScrollView(ScrollViewOptions o = {});

  // The clipped strip to put into a screen.
  const GroupPtr& view() const { return view_; }
  // Content is placed from the strip's top-left corner.
  void insert(const ObjectPtr& obj);
  const GroupPtr& content() const { return content_; }

  // How far the content has moved to the left; 0 at rest, maxScroll() at the far end.
  double scrollX() const;
  void scrollTo(double x);
  void scrollBy(double dx) { scrollTo(scrollX() + dx); }
  double maxScroll() const;

 private:
  struct State;
  GroupPtr view_, content_;
  std::shared_ptr<State> state_;
};

}  // namespace eng
