#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/wallet.h"
#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/button.h"

namespace skarvel {

class App;
using eng::makePressable;

enum class Banner { None, Top, Bottom };
// Where the back button sits: under the middle of the screen, or in the lower right corner.
enum class BackPlace { Centre, Corner };

struct ChromeOptions {
  std::string title;
  bool leaderboard = true;
  std::string backTo;  // scene the back button leads to; empty: no back button
  BackPlace backPlace = BackPlace::Centre;
  bool getCoins = false;
  Banner banner = Banner::Bottom;
};

// The frame of a front-end screen. The screen's own pieces go into content, which lies above the frame
// and below the sound and music toggles.
struct Chrome {
  eng::GroupPtr view;
  eng::GroupPtr content;
  std::shared_ptr<eng::Text> counter;
};

Chrome buildChrome(App& app, const ChromeOptions& o);

// An image button with the control id `control`, centred at (x, y), at its rest scale, inserted on top of
// parent.
std::shared_ptr<eng::Image> addButton(eng::Group& parent, const std::string& control, const std::string& file,
                                      double x, double y, std::function<void()> act, double rest = 1.0,
                                      double pressed = 0.9);

// A switch shown as a pair of images at one top-left corner; one release flips it and saves. Both images
// carry the one control id, as only one of them is shown.
void addToggle(App& app, eng::Group& parent, const std::string& control, const std::string& key,
               const std::string& onFile, const std::string& offFile, double left, double top);

// Scale bounces of one screen. Setting a scale stops a bounce still running on that object, so a choice
// made while a hint plays keeps its look.
class Bouncer {
 public:
  explicit Bouncer(eng::SceneContext& ctx) : ctx_(ctx) {}
  void set(const eng::ObjectPtr& obj, double scale);
  // Scale `from` at once, then back to rest over a second with a bounce.
  void bounce(const eng::ObjectPtr& obj, double from, double rest);
  // Draws the eye to the screen's next action.
  void attention(const eng::ObjectPtr& obj, double from = 1.1) { bounce(obj, from, 1.0); }
  // A press on a bouncing button stops the bounce first, so its press feedback shows.
  void guard(const eng::ObjectPtr& obj);

 private:
  eng::SceneContext& ctx_;
  std::map<const eng::DisplayObject*, eng::TweenId> running_;
};

}  // namespace skarvel
