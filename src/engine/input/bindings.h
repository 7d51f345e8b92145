#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

class Dialogs;

// What the bindings act on, and no more: the shown objects, the open alert, and touches of their own.
class BindingHost {
 public:
  virtual Group& bindingRoot() = 0;
  virtual Dialogs& bindingDialogs() = 0;
  // Delivers a touch that is not recorded: the key that made it is.
  virtual void deliverTouch(TouchPhase phase, double x, double y, int id) = 0;

 protected:
  ~BindingHost() = default;
};

// Inputs are named in lower case: keys by their SDL name with '_' for spaces ("space", "return",
// "left_ctrl", "f11", "1"), pad buttons as "pad_" and SDL's name ("pad_a", "pad_start",
// "pad_righttrigger").
std::string inputName(const std::string& sdlName);

// Keys and pad buttons that stand in for fingers on the game's own controls. A press delivers "began" at
// the centre of the bound control with a touch id of the binding's own, the release "ended" at the same
// place, so every touch rule of the game holds unchanged. A control is named by its name
// (DisplayObject::name) or by the picture it shows, and found among the shown objects that take touches;
// while none is shown the input does nothing.
class Bindings {
 public:
  // The first of `controls` that is shown takes the touch.
  void bind(const std::string& input, std::vector<std::string> controls);
  // Steps `step` tiles along a row of controls, left to right on screen, and touches that tile. The row
  // is every control whose id lies under `row` ("control.jet" holds "control.jet.1", "control.jet.2"); a tile
  // inside a clipped scroll strip is first scrolled into view. `chosen` tells which tile the game shows as
  // chosen, so a tile picked by a finger is where the next step starts.
  void bindStep(const std::string& input, const std::string& row, int step,
                std::function<bool(const DisplayObject&)> chosen = {});
  // While an alert is open: the key answers it with that button, counted from 1, or with kDecline the
  // button the alert names as its no. The tweet composer takes button 1 and kDecline as "Cancel" and any
  // other button as "Send".
  static constexpr int kDecline = 0;
  void bindAlert(const std::string& input, int button);
  void clear();

  // Both return whether the input did anything.
  bool press(BindingHost& e, const std::string& input);
  bool release(BindingHost& e, const std::string& input);
  // Lifts every held binding (the window lost the keyboard).
  void releaseAll(BindingHost& e);
  bool holding(const std::string& input) const { return held_.count(input) > 0; }
  std::vector<std::string> heldInputs() const;
  // Every control id and row the rules name, once each.
  std::vector<std::string> controlIds() const;

  // Ids of binding touches start here, clear of the mouse (1) and the fingers (2 up).
  static constexpr int kFirstTouchId = 1000;

 private:
  struct Step {
    std::string row;
    int step = 1;
    std::function<bool(const DisplayObject&)> chosen;
  };
  struct Rule {
    std::vector<std::string> controls;
    std::vector<Step> steps;
    int alertButton = -1;
    int touchId = 0;
  };
  struct Held {
    int id;
    double x, y;
  };
  Rule& rule(const std::string& input);
  bool touchTile(BindingHost& e, const Step& s, int id, double& x, double& y);
  std::map<std::string, Rule> rules_;
  std::map<std::string, Held> held_;
  // The tile last stepped to, for games that do not say which tile is chosen.
  std::weak_ptr<DisplayObject> stepped_;
};

// Shown objects that take touches with this control id, bottom of the stack first.
std::vector<DisplayObject*> findControls(Group& root, const std::string& id);
// The same for every id under `row` (the row itself, or `row` followed by '.' and more).
std::vector<DisplayObject*> findControlRow(Group& root, const std::string& row);
// The topmost of findControls, or null.
DisplayObject* findControl(Group& root, const std::string& id);

}  // namespace eng
