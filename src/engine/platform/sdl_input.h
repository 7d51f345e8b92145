#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/assets/sdl_ptr.h"
#include "engine/platform/content_fit.h"

namespace eng {

class Engine;

// SDL's input events as the engine's touches, wheel turns, keys and pad buttons: one translation for every
// back end with a real window (the desktop's window and the page's canvas), so their rules cannot drift
// apart. The mouse is touch 1: it moves only while its left button is down, and lifts only after it went
// down. A finger moves and lifts only after it was seen to go down. Keys go by their input names, held
// repeats dropped; a pad's buttons and triggers (pressed past half way, let go below a quarter) are keys
// of their own names. While a replay plays, the player's own input is dropped.
class SdlInput {
 public:
  SdlInput(SDL_Window* window, bool letterbox) : window_(window), letterbox_(letterbox) {}

  // Takes the event when it is input (or a pad coming and going); false for any other.
  bool handle(Engine& e, const SDL_Event& ev);
  // Lifts every key and pad button held down whose name starts with `prefix`, through the engine so a
  // recording has it too: the window lost the keyboard, or a pad went away.
  void releaseHeld(Engine& e, const std::string& prefix = "");
  void rumble();
  void closePads() { pads_.clear(); }

  // Asked at every finger's lift: whether the platform cancelled it (the page's touchcancel) rather than
  // the finger lifting. Unset: every lift is a lift.
  std::function<bool(SDL_FingerID)> liftCancelled;

 private:
  void key(Engine& e, const std::string& name, bool down);
  bool toContent(double wx, double wy, double& x, double& y) const {
    return windowToContent(window_, letterbox_, wx, wy, x, y);
  }
  SDL_Window* window_;
  bool letterbox_;
  FingerIds fingers_;
  bool mouseDown_ = false;
  std::map<SDL_JoystickID, ControllerPtr> pads_;
  std::set<std::string> triggers_;
};

}  // namespace eng
