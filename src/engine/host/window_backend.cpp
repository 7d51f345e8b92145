/*
 * Shows the game in an SDL window and turns SDL's events into engine touches and wheel steps. The
 * run loop calls pump to empty the event queue, and present to draw the stage into a texture of
 * content size and scale that onto the window. contentRect gives the placement in both directions,
 * so the picture and the pointer agree. Setup can stop halfway, so makeWindowBackend hands the
 * object out only once it has a renderer and a target texture.
 */
#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/assets/sdl_ptr.h"
#include "engine/core/log.h"
#include "engine/host/engine.h"
#include "engine/render/renderer.h"

namespace eng {

namespace {

class WindowBackend : public Backend {
 public:
  // Each step that fails on the way to a renderer returns early and leaves the later members null,
  // which ok() then reports.
  explicit WindowBackend(const EngineOptions& opts) : letterbox_(opts.letterbox) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      logError(std::string("SDL could not start: ") + SDL_GetError());
      return;
    }
    // SDL reads this hint when a texture is created, so it must be set before target_ is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_.reset(SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   int(kContentWidth), int(kContentHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
      logError(std::string("No window: ") + SDL_GetError());
      return;
    }
    // Both tries ask for target textures, since present draws the stage into one.
    sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!sdl_)
      sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!sdl_) {
      logError(std::string("No renderer: ") + SDL_GetError());
      return;
    }
    SDL_SetRenderDrawBlendMode(sdl_.get(), SDL_BLENDMODE_BLEND);
    target_.reset(SDL_CreateTexture(sdl_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    int(kContentWidth), int(kContentHeight)));
    renderer_ = std::make_unique<Renderer>(sdl_.get());
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i) && !pad_) pad_.reset(SDL_GameControllerOpen(i));
  }
  bool ok() const { return sdl_ && target_; }
  bool headless() const override { return false; }
  std::unique_ptr<AudioBackend> makeAudio() override { return makeMixerAudio(); }
  void rumble() override {
    if (pad_) SDL_GameControllerRumble(pad_.get(), 0xC000, 0xC000, 300);
  }

  // Where the 800 x 480 content lies in the window: one factor for letterbox, two for stretch.
  SDL_FRect contentRect(int w, int h) const {
    if (!letterbox_) return {0, 0, float(w), float(h)};
    // The smaller factor fits both ways: a 1000 x 480 window gives min(1.25, 1) = 1, so the
    // content is 800 wide with 100 free on each side.
    float s = std::min(w / float(kContentWidth), h / float(kContentHeight));
    float cw = float(kContentWidth) * s, ch = float(kContentHeight) * s;
    return {(w - cw) / 2, (h - ch) / 2, cw, ch};
  }
  bool toContent(int wx, int wy, double& x, double& y) const {
    int w, h;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_FRect r = contentRect(w, h);
    if (r.w <= 0 || r.h <= 0) return false;
    // Points on the bars are not cut off: in a 1000 x 480 letterboxed window, wx 50 gives x -50.
    x = (wx - r.x) * kContentWidth / r.w;
    y = (wy - r.y) * kContentHeight / r.h;
    return true;
  }
  // Fingers get ids from 2 up; the mouse is touch 1.
  int fingerId(SDL_FingerID f) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    // Finds the lowest id not in use: with fingers 2 and 3 down, lifting 2 lets the next new
    // finger take 2 again.
    int id = 2;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& kv) { return kv.second == id; })) ++id;
    return fingers_[f] = id;
  }

  bool pump(Engine& e) override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      double x, y;
      switch (ev.type) {
        case SDL_QUIT:
          return false;
        case SDL_MOUSEBUTTONDOWN:
          // SDL also makes mouse events out of touches; those are skipped, as the finger events
          // already deliver them.
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
          if (toContent(ev.button.x, ev.button.y, x, y)) e.touch(TouchPhase::Began, x, y, 1);
          mouseDown_ = true;
          break;
        case SDL_MOUSEMOTION:
          if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
          if (toContent(ev.motion.x, ev.motion.y, x, y)) e.touch(TouchPhase::Moved, x, y, 1);
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
          // Cleared before the conversion, so the button counts as up even when toContent fails.
          mouseDown_ = false;
          if (toContent(ev.button.x, ev.button.y, x, y)) e.touch(TouchPhase::Ended, x, y, 1);
          break;
        case SDL_MOUSEWHEEL: {
          int mx, my;
          SDL_GetMouseState(&mx, &my);
          if (toContent(mx, my, x, y)) e.wheel(x, y, ev.wheel.preciseX, ev.wheel.preciseY);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int w, h;
          SDL_GetWindowSize(window_.get(), &w, &h);
          // Finger positions run from 0 to 1 across the window, so they are scaled to its size
          // first.
          if (!toContent(int(ev.tfinger.x * w), int(ev.tfinger.y * h), x, y)) break;
          int id = fingerId(ev.tfinger.fingerId);
          TouchPhase p = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
          e.touch(p, x, y, id);
          // Done only after the touch has gone out, which frees its id for a later finger.
          if (p == TouchPhase::Ended) fingers_.erase(ev.tfinger.fingerId);
          break;
        }
        case SDL_CONTROLLERDEVICEADDED:
          // For an added device, which holds the device index that opening takes. A pad already
          // held stays in use.
          if (!pad_) pad_.reset(SDL_GameControllerOpen(ev.cdevice.which));
          break;
        default:
          break;
      }
    }
    return true;
  }

  void present(Engine& e) override {
    SDL_Renderer* r = sdl_.get();
    SDL_SetRenderTarget(r, target_.get());
    e.drawStage(*renderer_);
    renderer_->trimText();
    SDL_SetRenderTarget(r, nullptr);
    // Black fills what dst does not cover, the bars of a letterbox.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int w, h;
    // This size is in pixels, which on a high-DPI display can exceed the window size that pointer
    // events use.
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_FRect dst = contentRect(w, h);
    SDL_RenderCopyF(r, target_.get(), nullptr, &dst);
    SDL_RenderPresent(r);
  }

 private:
  // Members go in reverse order, so SDL itself quits last, after everything it made.
  struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
  } quit_;
  bool letterbox_;
  WindowPtr window_;
  RendererPtr sdl_;
  TexturePtr target_;
  ControllerPtr pad_;
  std::unique_ptr<Renderer> renderer_;
  std::map<SDL_FingerID, int> fingers_;
  bool mouseDown_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const EngineOptions& opts) {
  auto b = std::make_unique<WindowBackend>(opts);
  if (!b->ok()) return nullptr;
  return b;
}

}  // namespace eng
