/*
 * Translates SDL events, one at a time, into engine calls. Mouse and finger positions pass through
 * toContent before they become touches, while keys, pad buttons and triggers share key(), which is
 * where a replay blocks them. What is kept between events (mouseDown_, fingers_ and triggers_)
 * decides whether a later move or release belongs to a press seen earlier.
 */
#include "engine/platform/sdl_input.h"

#include "engine/runtime/engine.h"

namespace eng {

namespace {
// A trigger counts as a button: pressed past half way, let go below a quarter.
constexpr Sint16 kTriggerDown = 16384, kTriggerUp = 8192;
}  // namespace

void SdlInput::key(Engine& e, const std::string& name, bool down) {
  if (!e.replaying) e.key(name, down);
}

void SdlInput::releaseHeld(Engine& e, const std::string& prefix) {
  // rfind from position 0 tests for a leading match only; an empty prefix matches every name.
  for (auto& name : e.bindings.heldInputs())
    if (name.rfind(prefix, 0) == 0) key(e, name, false);
}

void SdlInput::rumble() {
  for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.get(), 0xC000, 0xC000, 300);
}

bool SdlInput::handle(Engine& e, const SDL_Event& ev) {
  // A replay plays its own input; the player's waits until it is over.
  const bool input = !e.replaying;
  double x, y;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!ev.key.repeat) key(e, inputName(SDL_GetKeyName(ev.key.keysym.sym)), ev.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a finger as a mouse, marked SDL_TOUCH_MOUSEID; let through, one finger
      // would arrive twice, as touch 1 and under its own id.
      if (!input || ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return true;
      if (toContent(ev.button.x, ev.button.y, x, y)) e.touch(TouchPhase::Began, x, y, 1);
      mouseDown_ = true;
      return true;
    case SDL_MOUSEMOTION:
      if (!input || ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
      if (toContent(ev.motion.x, ev.motion.y, x, y)) e.touch(TouchPhase::Moved, x, y, 1);
      return true;
    case SDL_MOUSEBUTTONUP:
      if (!input || ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_)
        return true;
      // Cleared before the conversion, so a window without area cannot leave the button held.
      mouseDown_ = false;
      if (toContent(ev.button.x, ev.button.y, x, y)) e.touch(TouchPhase::Ended, x, y, 1);
      return true;
    case SDL_MOUSEWHEEL: {
      if (!input) return true;
      int mx, my;
      SDL_GetMouseState(&mx, &my);
      if (toContent(mx, my, x, y)) e.wheel(x, y, ev.wheel.preciseX, ev.wheel.preciseY);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Asked at every lift, so the platform's note of a cancel never outlives its finger.
      const bool cancelled = ev.type == SDL_FINGERUP && liftCancelled && liftCancelled(ev.tfinger.fingerId);
      // A finger that went down during a replay has no id, so its later moves and lift are dropped
      // even once the replay is over.
      if (!input || (ev.type != SDL_FINGERDOWN && !fingers_.known(ev.tfinger.fingerId))) return true;
      int w, h;
      // Finger positions are fractions of the window: 0.25 across a window 800 wide is 200.
      SDL_GetWindowSize(window_, &w, &h);
      if (!toContent(ev.tfinger.x * w, ev.tfinger.y * h, x, y)) return true;
      int id = fingers_.idFor(ev.tfinger.fingerId);
      TouchPhase p = ev.type == SDL_FINGERDOWN     ? TouchPhase::Began
                     : ev.type == SDL_FINGERMOTION ? TouchPhase::Moved
                     : cancelled                   ? TouchPhase::Cancelled
                                                   : TouchPhase::Ended;
      e.touch(p, x, y, id);
      // Freed only after the touch is sent, since idFor needs the entry to find the finger's id.
      if (ev.type == SDL_FINGERUP) fingers_.release(ev.tfinger.fingerId);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (ControllerPtr pad{SDL_GameControllerOpen(ev.cdevice.which)}) {
        // The added event carries a device index but the removed event an instance id, so pads are
        // stored by instance id for removal to find them.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get()));
        // The same pad may be reported twice at start-up; the second handle just closes.
        if (!pads_.count(id)) pads_[id] = std::move(pad);
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
        pads_.erase(it);
        releaseHeld(e, "pad_");
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(ev.cbutton.button)))
        key(e, std::string("pad_") + n, ev.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      auto axis = SDL_GameControllerAxis(ev.caxis.axis);
      if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
      std::string n = std::string("pad_") + SDL_GameControllerGetStringForAxis(axis);
      // Between the two thresholds nothing changes: at 12000 a held trigger stays held and a
      // released one stays released, so jitter around half way does not repeat the key.
      bool held = triggers_.count(n) > 0;
      if (!held && ev.caxis.value >= kTriggerDown) {
        triggers_.insert(n);
        key(e, n, true);
      } else if (held && ev.caxis.value < kTriggerUp) {
        triggers_.erase(n);
        key(e, n, false);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace eng
