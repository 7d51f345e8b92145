#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

class Engine;

// Inputs are named in lower case: keys by their SDL name with '_' for spaces ("space", "return",
// "left_ctrl", "f11", "1"), pad buttons as "pad_" and SDL's name ("pad_a", "pad_start",
// "pad_righttrigger").
std::string inputName(const std::string& sdlName);

// Keys and pad buttons that stand in for fingers on the game's own controls. A press delivers "began" at
// the centre of the bound control with a touch id of the binding's own, the release "ended" at the same
// place, so every touch rule of the game holds unchanged. A control is found by its name
// (DisplayObject::name) among the objects shown; while none is shown the input does nothing.
class Bindings {
 public:
  // The first of `controls` that is shown takes the touch.
  void bind(const std::string& input, std::vector<std::string> controls);
  // Steps through the tiles of a scroll strip (the touchable children of the clipped group named `strip`),
  // scrolling the chosen one into view, then touches it. `chosen` tells which tile the game shows as
  // chosen, so a tile picked by a finger is the start of the next step.
  void bindStep(const std::string& input, const std::string& strip, int step,
                std::function<bool(const DisplayObject&)> chosen = {});
  // While an alert is open: the key answers it with that button, counted from 1; 0 is the last button.
  // The tweet composer takes the alert keys of its first ("Cancel") and last ("Send") buttons.
  void bindAlert(const std::string& input, int button);
  void clear();

  // Both return whether the input did anything.
  bool press(Engine& e, const std::string& input);
  bool release(Engine& e, const std::string& input);
  // Lifts every held binding (the window lost the keyboard).
  void releaseAll(Engine& e);
  bool holding(const std::string& input) const { return held_.count(input) > 0; }

  // Ids of binding touches start here, clear of the mouse (1) and the fingers (2 up).
  static constexpr int kFirstTouchId = 1000;

 private:
  struct Step {
    std::string strip;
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
  bool touchTile(Engine& e, const Step& s, int id, double& x, double& y);
  std::map<std::string, Rule> rules_;
  std::map<std::string, Held> held_;
  // The strip last stepped and its tile, for games that do not say which tile is chosen.
  std::weak_ptr<DisplayObject> steppedStrip_;
  int steppedTile_ = -1;
};

// The topmost shown object with this name, or nullptr.
DisplayObject* findShown(Group& root, const std::string& name);

}  // namespace eng
