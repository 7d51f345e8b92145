#include "engine/platform/browser_backend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/core/log.h"
#include "engine/display/fingerprint.h"
#include "engine/platform/content_fit.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/renderer.h"

// The page's half of the seam lives in web/pre.js (documents in IndexedDB, sound unlocked by the first
// touch). The JavaScript below is kept out of clang-format's hands.
// clang-format off
EM_JS(void, skarvel_browser_model, (char* out, int size), {
  var ua = navigator.userAgent || "";
  var has = function (word) { return ua.indexOf(word) >= 0; };
  var model = "Browser";
  // iPadOS presents itself as a Mac; only the touch points give it away.
  if (has("iPad") || (has("Macintosh") && navigator.maxTouchPoints > 1)) model = "iPad";
  else if (has("iPhone")) model = "iPhone";
  else if (has("iPod")) model = "iPod touch";
  else if (has("Android")) model = "Android";
  stringToUTF8(model, out, size);
});

EM_JS(int, skarvel_keyboard_likely, (), {
  var fine = window.matchMedia && window.matchMedia("(pointer: fine)").matches;
  return fine && !(navigator.maxTouchPoints > 0) ? 1 : 0;
});

// A finger SDL reports as lifted may have been cancelled by the browser (a system gesture, say).
EM_JS(int, skarvel_take_cancelled_touch, (double id), {
  return Module.skarvelTakeCancelledTouch && Module.skarvelTakeCancelledTouch(id) ? 1 : 0;
});

EM_JS(void, skarvel_hold_sound, (int on), {
  if (Module.skarvelHoldSound) Module.skarvelHoldSound(!!on);
});

EM_JS(void, skarvel_keep_awake, (int on), {
  if (Module.skarvelKeepAwake) Module.skarvelKeepAwake(!!on);
});

EM_JS(void, skarvel_frame_shown, (int drew), {
  if (Module.skarvelFrame) Module.skarvelFrame(!!drew);
});

// The browser scales and encodes the PNG off the game's thread; the file is written whole, through a
// temporary name, when it is ready. Until then the previous picture, if any, stays.
EM_JS(int, skarvel_write_png_later, (const unsigned char* rgba, int w, int h, int outW, int outH, const char* path), {
  return Module.skarvelWritePng ? Module.skarvelWritePng(HEAPU8.slice(rgba, rgba + w * h * 4), w, h, outW, outH, UTF8ToString(path)) : 0;
});

EM_JS(int, skarvel_scales_pictures, (), {
  return Module.skarvelScalesPictures && Module.skarvelScalesPictures() ? 1 : 0;
});

EM_JS(int, skarvel_open_tab, (const char* url), {
  var w = window.open(UTF8ToString(url), "_blank");
  if (!w) return 0;
  w.opener = null;  // the game's page stays out of the new tab's reach
  return 1;
});
// clang-format on

namespace eng {

std::string browserModelName() {
  char buf[64] = {};
  skarvel_browser_model(buf, int(sizeof buf));
  return buf;
}

bool browserHasKeyboard() { return skarvel_keyboard_likely() != 0; }

std::string browserPlatformName() {
  std::string m = browserModelName();
  return m.rfind("iP", 0) == 0 ? "iPhone OS" : "Android";
}

namespace {

class BrowserBackend : public Backend {
 public:
  explicit BrowserBackend(const EngineOptions& opts) : letterbox_(opts.letterbox) {
    // The page sizes the canvas with CSS; SDL then keeps its pixels at that size times the pixel ratio.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      logError(std::string("SDL could not start: ") + SDL_GetError());
      return;
    }
    // Pads through the page's gamepad API, as on the desktop; the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      logInfo(std::string("No game controllers: ") + SDL_GetError());
    window_ = SDL_CreateWindow(opts.title.c_str(), 0, 0, int(kContentWidth), int(kContentHeight),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      logError(std::string("No canvas: ") + SDL_GetError());
      return;
    }
    sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl_) {
      logError(std::string("No WebGL renderer: ") + SDL_GetError());
      return;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    renderer_ = std::make_unique<Renderer>(sdl_);
    input_ = SdlInput(window_, letterbox_);
    input_.liftCancelled = [](SDL_FingerID f) { return skarvel_take_cancelled_touch(double(f)) != 0; };
  }
  ~BrowserBackend() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  bool ok() const { return sdl_ != nullptr; }
  bool headless() const override { return false; }
  std::unique_ptr<AudioBackend> makeAudio() override { return makeMixerAudio(); }
  void rumble() override { input_.rumble(); }
  bool spawnsProcesses() const override { return false; }
  bool opensUrls() const override { return true; }
  bool openUrl(const std::string& url) override {
    if (skarvel_open_tab(url.c_str())) return true;
    logWarning("The browser did not open a new tab for the link");
    return false;
  }

  void holdSound(bool on) override { skarvel_hold_sound(on ? 1 : 0); }
  bool writePictureLater(SDL_Surface* s, const std::filesystem::path& file, int w, int h) override {
    // B, G, R, A in memory, rows back to back: the encoder puts the colours in the page's order itself.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->pitch != s->w * 4 || SDL_MUSTLOCK(s))
      return false;
    return skarvel_write_png_later(static_cast<const unsigned char*>(s->pixels), s->w, s->h, w, h,
                                   file.c_str()) != 0;
  }
  bool scalesPictures() const override { return scales_; }

  Vec2 outputPixelsPerUnit() const override { return pixelsPerUnit(sdl_, letterbox_); }

  bool pump(Engine& e) override {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_WINDOWEVENT) {
        // Resized or shown again: the canvas may have been cleared, so draw afresh.
        drawn_.reset();
        // Keys let go while the page had no focus never arrive.
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseHeld(e);
      } else {
        input_.handle(e, ev);
      }
    }
    return true;
  }

  void present(Engine& e) override {
    // The screen stays on while the showing scene asks for it (a flight under way).
    auto* scene = e.scenes.current();
    bool awake = scene && scene->keepsScreenOn && scene->keepsScreenOn();
    if (awake != awake_) skarvel_keep_awake((awake_ = awake) ? 1 : 0);
    // Nothing moved since the last picture: the canvas keeps it, and an idle screen costs next to nothing.
    uint64_t now = fingerprint(*e.stage);
    bool draw = drawn_ != now;
    skarvel_frame_shown(draw ? 1 : 0);
    if (!draw) return;
    drawn_ = now;
    // Drawn straight at the canvas's pixel size (CSS size times the capped pixel ratio), so text stays sharp.
    drawAtPixelSize(sdl_, *renderer_, *e.stage, letterbox_);
    SDL_RenderPresent(sdl_);
  }

 private:
  bool letterbox_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::optional<uint64_t> drawn_;
  bool awake_ = false;
  bool scales_ = skarvel_scales_pictures() != 0;
  SdlInput input_{nullptr, false};
};

struct BrowserLoop {
  Engine* engine = nullptr;
  double last = 0;
  double owed = 0;
  bool background = false;  // said by the page before the engine was there
  bool pictureTask = false;
};
BrowserLoop theLoop;

// A picture being drawn gets a task of its own after each animation frame's, so neither task is long.
void pictureTask(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  loop.pictureTask = false;
  loop.engine->drawPictures();
}

void browserFrame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  Engine& e = *loop.engine;
  e.backend().pump(e);
  double now = emscripten_get_now();
  if (e.inBackground()) {
    // Hidden or held upright: the game stands still and owes no time when it comes back.
    loop.last = now;
    loop.owed = 0;
    return;
  }
  loop.owed += now - loop.last;
  loop.last = now;
  // A hidden tab gets no animation frames; coming back does not fast-forward the game.
  if (loop.owed > 250) loop.owed = kFrameMs;
  while (loop.owed >= kFrameMs) {
    e.frame();
    loop.owed -= kFrameMs;
  }
  e.backend().present(e);
  if (e.picturesPending() && !loop.pictureTask) {
    loop.pictureTask = true;
    emscripten_async_call(pictureTask, &loop, 0);
  }
}

}  // namespace

std::unique_ptr<Backend> makeBrowserBackend(const EngineOptions& opts) {
  auto b = std::make_unique<BrowserBackend>(opts);
  if (!b->ok()) return nullptr;
  return b;
}

void runInBrowser(Engine& e) {
  theLoop.engine = &e;
  e.hostDrawsPictures = true;
  theLoop.last = emscripten_get_now();
  e.background(theLoop.background);
  // The browser's animation frames drive the loop; main's locals stay alive because it never returns.
  emscripten_set_main_loop_arg(browserFrame, &theLoop, 0, 1);
}

}  // namespace eng

// The page calls this the moment it is hidden or turned upright, and when it is back: a hidden page gets
// no animation frames, and may be frozen or discarded without another word.
extern "C" EMSCRIPTEN_KEEPALIVE void skarvel_background(int on) {
  eng::theLoop.background = on != 0;
  if (eng::theLoop.engine) eng::theLoop.engine->background(on != 0);
}
