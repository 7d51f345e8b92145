#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/assets/sdl_ptr.h"
#include "engine/core/log.h"
#include "engine/display/fingerprint.h"
#include "engine/platform/backends.h"
#include "engine/platform/content_fit.h"
#include "engine/platform/desktop_prefs.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/renderer.h"
#include "engine/runtime/engine.h"

namespace eng {

namespace {

class WindowBackend : public Backend {
 public:
  explicit WindowBackend(const EngineOptions& opts) : letterbox_(opts.letterbox) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      logError(std::string("SDL could not start: ") + SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Otherwise a software renderer makes SDL open a trial OpenGL context to choose how to show its
    // picture, which maps the whole GL driver (90 MB of Mesa and LLVM here) for nothing.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // Hidden until the stored place is known (the documents directory comes with the engine).
    window_.reset(SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   int(kContentWidth), int(kContentHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
    if (!window_) {
      logError(std::string("No window: ") + SDL_GetError());
      return;
    }
    SDL_SetWindowMinimumSize(window_.get(), 200, 120);
    input_ = SdlInput(window_.get(), letterbox_);
    makeRenderer();
    if (!sdl_) {
      logError(std::string("No renderer: ") + SDL_GetError());
      return;
    }
    // Pads already plugged in arrive as device-added events too.
  }
  ~WindowBackend() override {
    if (window_ && placed_) saveWindowPlace(docs_, place_);
    renderer_.reset();
    input_.closePads();
    sdl_.reset();
    window_.reset();
    SDL_Quit();
  }
  // The renderer takes its output size from the window as it is when made.
  void makeRenderer() {
    renderer_.reset();
    sdl_.reset();  // one renderer to a window
    sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!sdl_) sdl_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!sdl_) return;
    SDL_SetRenderDrawBlendMode(sdl_.get(), SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<Renderer>(sdl_.get());
  }
  bool ok() const { return window_ && sdl_; }
  bool headless() const override { return false; }
  std::unique_ptr<AudioBackend> makeAudio() override { return makeMixerAudio(); }
  void rumble() override { input_.rumble(); }
  bool suspended() const override {
    return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
  }

  Vec2 outputPixelsPerUnit() const override { return pixelsPerUnit(sdl_.get(), letterbox_); }

  // The stored place if it still fits a display, else the opening size, centred.
  void place(Engine& e) {
    placed_ = true;
    docs_ = e.documentsDir();
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_DisplayMode desk;
    int dw = usable.w, dh = usable.h;
    if (SDL_GetDesktopDisplayMode(0, &desk) == 0) dw = desk.w, dh = desk.h;
    openingSize(dw, dh, int(kContentWidth), int(kContentHeight), place_.width, place_.height);
    if (auto stored = loadWindowPlace(docs_)) {
      place_.width = std::min(stored->width, usable.w);
      place_.height = std::min(stored->height, usable.h);
      place_.fullscreen = stored->fullscreen;
      if (stored->x && stored->y) {
        SDL_Point centre{*stored->x + place_.width / 2, *stored->y + place_.height / 2};
        bool onScreen = false;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
          SDL_Rect b;
          if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&centre, &b)) onScreen = true;
        }
        if (onScreen) {
          // The whole window on the screen it was on, in case that screen shrank.
          place_.x = std::clamp(*stored->x, usable.x, std::max(usable.x, usable.x + usable.w - place_.width));
          place_.y =
              std::clamp(*stored->y, usable.y, std::max(usable.y, usable.y + usable.h - place_.height));
        }
      }
    }
    SDL_SetWindowSize(window_.get(), place_.width, place_.height);
    if (place_.x && place_.y) {
      SDL_SetWindowPosition(window_.get(), *place_.x, *place_.y);
      asked_ = SDL_Point{*place_.x, *place_.y};
    } else
      SDL_SetWindowPosition(window_.get(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // Sized before it is shown and drawn on: a renderer made for the opening size would keep drawing
    // for that size, as a window resized before it was shown reports no change of size.
    makeRenderer();
    SDL_ShowWindow(window_.get());
    if (place_.fullscreen) SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void toggleFullscreen() {
    noteWindowed();
    place_.fullscreen = !place_.fullscreen;
    // The desktop's own resolution: no change of video mode.
    SDL_SetWindowFullscreen(window_.get(), place_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    saveWindowPlace(docs_, place_);
  }

  // Remembers the windowed size and place; a fullscreen window says nothing about them.
  void noteWindowed() {
    if (SDL_GetWindowFlags(window_.get()) &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
      return;
    int x, y;
    SDL_GetWindowSize(window_.get(), &place_.width, &place_.height);
    SDL_GetWindowPosition(window_.get(), &x, &y);
    // Some window managers put the frame, not the window, where it was asked: the first small
    // difference is their decoration, taken off so the window does not creep at every start.
    if (asked_) {
      int dx = x - asked_->x, dy = y - asked_->y;
      if (std::abs(dx) <= 64 && std::abs(dy) <= 64) shift_ = SDL_Point{dx, dy};
      asked_.reset();
    }
    place_.x = x - shift_.x, place_.y = y - shift_.y;
  }

  // Sound stops while the window is minimised, as the game does, and goes on from where it was.
  void holdSound(bool hold) override {
    int freq;
    Uint16 format;
    int channels;
    if (!Mix_QuerySpec(&freq, &format, &channels) || hold == soundHeld_) return;
    soundHeld_ = hold;
    if (hold) {
      musicWasPaused_ = Mix_PausedMusic();
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      if (!musicWasPaused_) Mix_ResumeMusic();
    }
  }

  bool pump(Engine& e) override {
    if (!placed_) place(e);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          noteWindowed();
          return false;
        case SDL_WINDOWEVENT:
          // Shown again, uncovered or resized: what was on screen may be gone, so draw afresh.
          drawn_.reset();
          switch (ev.window.event) {
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              noteWindowed();
              break;
            case SDL_WINDOWEVENT_MINIMIZED:
              holdSound(true);
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
              holdSound(false);
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              // Keys let go while another window has the keyboard never arrive here.
              input_.releaseHeld(e);
              break;
            default:
              break;
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          SDL_Keycode k = ev.key.keysym.sym;
          bool altEnter = (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (ev.key.keysym.mod & KMOD_ALT);
          if (k == SDLK_F11 || altEnter) {
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat) toggleFullscreen();
            break;
          }
          input_.handle(e, ev);
          break;
        }
        default:
          input_.handle(e, ev);
          break;
      }
    }
    return true;
  }

  void present(Engine& e) override {
    if (!renderer_) return;
    // Nothing moved since the last picture: leave it on screen and spend no time drawing it again.
    uint64_t now = fingerprint(*e.stage);
    if (drawn_ == now) return;
    drawn_ = now;
    // Drawn straight at the output's pixel size, so text is rasterised for it and stays sharp.
    drawAtPixelSize(sdl_.get(), *renderer_, *e.stage, letterbox_);
    SDL_RenderPresent(sdl_.get());
  }

 private:
  bool letterbox_;
  WindowPtr window_;
  RendererPtr sdl_;
  SdlInput input_{nullptr, false};
  std::unique_ptr<Renderer> renderer_;
  bool placed_ = false;
  std::filesystem::path docs_;
  WindowPlace place_;
  std::optional<SDL_Point> asked_;
  SDL_Point shift_{0, 0};
  bool soundHeld_ = false, musicWasPaused_ = false;
  std::optional<uint64_t> drawn_;
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const EngineOptions& opts) {
  auto b = std::make_unique<WindowBackend>(opts);
  if (!b->ok()) return nullptr;
  return b;
}

}  // namespace eng
