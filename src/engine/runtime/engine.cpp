#include "engine/runtime/engine.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/png_write.h"
#include "engine/assets/sdl_ptr.h"
#include "engine/core/console.h"
#include "engine/core/decimal.h"
#include "engine/core/file_writer.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"

extern char** environ;

namespace eng {

std::string realPlatformName() { return SDL_GetPlatform(); }

std::string realModelName() {
  struct utsname u;
  if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
  return "Desktop";
}

// Members go in reverse: the renderer before the SDL renderer it draws with, that before its surface.
struct Engine::Offscreen {
  SurfacePtr surface;
  RendererPtr sdl;
  std::unique_ptr<Renderer> r;
};

namespace {
std::filesystem::path defaultDocs(const std::string& app) {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / app;
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share" / app;
  return std::filesystem::path(".") / app;
}
}  // namespace

Engine::Engine(EngineOptions opts, std::unique_ptr<Backend> backend)
    : stage(newGroup()),
      scenes(*this),
      overlay(newGroup()),
      dialogs(*this, log, opts.dialogs),
      audio(backend->makeAudio(), log),
      opts_(opts),
      backend_(std::move(backend)) {
  setLogName(opts.appName);
  stage->isRoot = true;
  stage->insert(scenes.layer);
  stage->insert(overlay);
  stage->insert(dialogs.layer);
  platform_ = opts.platform.empty() ? realPlatformName() : opts.platform;
  model_ = opts.model.empty() ? realModelName() : opts.model;
  docs_ = opts.dataDir.empty() ? defaultDocs(opts.appName) : opts.dataDir;
  std::error_code ec;
  // Pictures there are named by absolute path, which keeps them apart from the assets folder's.
  if (auto abs = std::filesystem::absolute(docs_, ec); !ec) docs_ = abs;
  std::filesystem::create_directories(docs_, ec);
  if (ec) logError("Cannot create the documents directory " + docs_.string() + ": " + ec.message());
  removeStaleTemporaries(docs_);  // what the saves of a game that died left
  audio.setDir(opts.assetsDir.string());
}

Engine::~Engine() {
  scenes.shutdown();
  dialogs.layer->dispose();
  overlay->dispose();
  stage->dispose();
  offscreen_.reset();
}

void Engine::runHandler(const std::function<void()>& fn) {
  fn();
  scenes.applyPending();
}

void Engine::background(bool on) {
  if (on == background_) return;
  background_ = on;
  if (on)
    if (auto* s = scenes.current(); s && s->onBackground) runHandler(std::function<void()>(s->onBackground));
  backend_->holdSound(on);
}

void Engine::systemEvent(const std::string& name) {
  auto ls = system_;
  for (auto& l : ls) runHandler([&] { l(name); });
}

void Engine::frame() {
  if (beforeFrame) runHandler(beforeFrame);
  clock.tick();
  auto work = std::move(later_);
  later_.clear();
  for (auto& fn : work) runHandler(fn);

  auto stop = [this] { return scenes.pending(); };
  if (auto* s = scenes.current()) s->timers.update(stop);
  scenes.applyPending();
  if (auto* s = scenes.current()) s->tweens.update(stop);
  scenes.applyPending();
  double now = clock.nowMs();
  forEachObject(*stage, [now](DisplayObject& o) {
    if (o.kind() == Kind::Sprite) static_cast<Sprite&>(o).advance(now);
  });
  if (auto* s = scenes.current()) s->frames.run(stop);
  scenes.applyPending();
  if (auto* s = scenes.current())
    if (auto* w = s->physicsIfAny()) w->step(1.0 / kFramesPerSecond);
  scenes.applyPending();
  log.trim();
  inputSinceFrame_ = false;
  if (recorder) recorder->frameEnded(clock.frame());
}

uint64_t Engine::quietFrames() {
  constexpr uint64_t kAll = ~uint64_t(0);
  if (!later_.empty() || beforeFrame || scenes.pending()) return 0;
  uint64_t due = 0;
  if (SceneContext* s = scenes.current()) {
    if (s->frames.size() && (inputSinceFrame_ || !s->frames.allSettle())) return 0;
    if (s->tweens.size() || s->physicsIfAny()) return 0;
    due = s->timers.nextDueFrame();
  }
  bool playing = false;
  forEachObject(*stage, [&playing](DisplayObject& o) {
    if (o.kind() == Kind::Sprite && static_cast<Sprite&>(o).isPlaying()) playing = true;
  });
  if (playing) return 0;
  return due ? due - clock.frame() - 1 : kAll;
}

LiveCounts Engine::liveCounts() {
  LiveCounts c;
  c.displayObjects = liveDisplayObjects;
  c.bodies = Body::liveCount();
  c.pictures = Assets::instance().cachedCount();
  if (offscreen_) c.textures = offscreen_->r->textureCount();
  if (SceneContext* s = scenes.current()) {
    c.timers = s->timers.size();
    c.tweens = s->tweens.size();
    c.frameHandlers = s->frames.size();
  }
  c.logEntries = log.entries();
  return c;
}

void Engine::record(const std::string& scriptLine) {
  if (recorder) recorder->input(clock.frame(), scriptLine);
}

void Engine::touch(TouchPhase phase, double x, double y, int id) {
  record(std::string("touch ") + phaseName(phase) + " " + shortestDecimal(x) + " " + shortestDecimal(y) +
         " " + std::to_string(id));
  deliverTouch(phase, x, y, id);
}

void Engine::key(const std::string& name, bool down) {
  record(std::string("key ") + (down ? "down " : "up ") + name);
  inputSinceFrame_ = true;
  if (down)
    bindings.press(*this, name);
  else
    bindings.release(*this, name);
  scenes.applyPending();
}

void Engine::deliverTouch(TouchPhase phase, double x, double y, int id) {
  inputSinceFrame_ = true;
  // A native alert is modal: the game beneath sees nothing while it is up.
  Group& root = dialogs.modal() ? *dialogs.layer : *stage;
  input.dispatch(root, phase, x, y, id, [this] { return scenes.pending(); });
  scenes.applyPending();
}

void Engine::wheel(double x, double y, double dx, double dy) {
  record("wheel " + shortestDecimal(x) + " " + shortestDecimal(y) + " " + shortestDecimal(dy) +
         (dx != 0 ? " " + shortestDecimal(dx) : std::string()));
  inputSinceFrame_ = true;
  if (dialogs.modal()) return;
  input.dispatchWheel(*stage, WheelEvent{x, y, dx, dy});
  scenes.applyPending();
}

void Engine::vibrate() {
  ++log.vibrations;
  backend_->rumble();
}

bool Engine::openUrl(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    logWarning("Refused to open a link that is not http or https");
    return false;
  }
  log.urls.push_back(url);
  if (backend_->opensUrls()) return backend_->openUrl(url);
  if (!backend_->spawnsProcesses()) return true;
#ifdef __EMSCRIPTEN__
  return false;  // a page starts no processes; its back end opens the link
#else
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    logWarning("Could not start xdg-open");
    return false;
  }
  // Reap it without waiting on the game's thread.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
#endif
}

bool Engine::fileExists(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(docs_ / name, ec);
}

Renderer& Engine::offscreen() {
  if (!offscreen_) {
    offscreen_ = std::make_unique<Offscreen>();
    offscreen_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, int(kContentWidth), int(kContentHeight), 32,
                                                             SDL_PIXELFORMAT_ARGB8888));
    offscreen_->sdl.reset(SDL_CreateSoftwareRenderer(offscreen_->surface.get()));
    SDL_SetRenderDrawBlendMode(offscreen_->sdl.get(), SDL_BLENDMODE_BLEND);
    offscreen_->r = std::make_unique<Renderer>(offscreen_->sdl.get());
  }
  return *offscreen_->r;
}

void Engine::drawStage(Renderer& r) {
  r.clear({0, 0, 0, 255});
  r.draw(*stage);
}

bool Engine::savePng(const std::filesystem::path& file, int x, int y, int w, int h, const DisplayObject* only,
                     Vec2 px, std::string* why) {
  auto fail = [&](const std::string& text) {
    if (why)
      *why = text;
    else
      logError("Could not write " + file.string() + ": " + text);
    return false;
  };
  x = std::clamp(x, 0, int(kContentWidth)), y = std::clamp(y, 0, int(kContentHeight));
  w = std::clamp(w, 1, int(kContentWidth) - x), h = std::clamp(h, 1, int(kContentHeight) - y);
  SurfacePtr out;
  if (px.x == 1 && px.y == 1) {
    Renderer& r = offscreen();
    if (!offscreen_->sdl) return fail("no renderer");
    if (only) {
      r.clear({0, 0, 0, 0});
      r.draw(*only);
    } else {
      drawStage(r);
    }
    SDL_RenderFlush(offscreen_->sdl.get());
    out.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return fail(SDL_GetError());
    SDL_Rect src{x, y, w, h};
    SDL_SetSurfaceBlendMode(offscreen_->surface.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(offscreen_->surface.get(), &src, out.get(), nullptr);
  } else {
    // The output has more (or fewer) pixels than content units: draw the region afresh at its size.
    int pw = std::max(1, int(std::lround(w * px.x))), ph = std::max(1, int(std::lround(h * px.y)));
    out.reset(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return fail(SDL_GetError());
    RendererPtr sdl(SDL_CreateSoftwareRenderer(out.get()));
    if (!sdl) return fail(SDL_GetError());
    SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
    Renderer r(sdl.get());
    r.setPixelScale(std::max(px.x, px.y));
    r.clear(only ? Color{0, 0, 0, 0} : Color{0, 0, 0, 255});
    r.draw(only ? *only : *stage, Affine{px.x, 0, 0, px.y, -x * px.x, -y * px.y});
    SDL_RenderFlush(sdl.get());
  }
  if (backend_->writePictureLater(out.get(), file)) return true;
  if (auto failure = writePngReplacing(out.get(), file)) return fail(*failure);
  return true;
}

Vec2 Engine::capturePixels() const {
  Vec2 px = backend_->outputPixelsPerUnit();
  double most = std::max(px.x, px.y);
  if (captureScaleLimit > 0 && most > captureScaleLimit)
    px = {px.x * captureScaleLimit / most, px.y * captureScaleLimit / most};
  return px;
}

bool Engine::captureObject(const DisplayObject& obj, const std::string& name) {
  Vec2 c = obj.screenCentre();
  double w = obj.width() * std::fabs(obj.xScale()), h = obj.height() * std::fabs(obj.yScale());
  log.captures.push_back(name);
  std::string why;
  if (savePng(docs_ / name, int(std::floor(c.x - w / 2)), int(std::floor(c.y - h / 2)), int(std::ceil(w)),
              int(std::ceil(h)), &obj, capturePixels(), &why))
    return true;
  consoleLine("Could not save " + name + ": " + why);
  return false;
}

bool Engine::captureRegion(int x, int y, int w, int h, const std::string& name, std::string* why) {
  log.captures.push_back(name);
  return savePng(docs_ / name, x, y, w, h, nullptr, capturePixels(), why);
}

bool Engine::screenshot(const std::filesystem::path& file) {
  return savePng(file, 0, 0, int(kContentWidth), int(kContentHeight), nullptr);
}

}  // namespace eng
