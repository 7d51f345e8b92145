/*
 * Runs the game frame by frame, hands it input, and writes what the stage shows to PNG files. A
 * scene change left pending by a callback is made by scenes.applyPending once the callbacks have
 * returned, so frame and the input methods call it after the parts that run game code. Pictures at
 * or below content size may wait in a queue, drawn from their own copy of the steps with one
 * shared off-screen renderer, in slices of time or at a stretch. Other sizes get a renderer of
 * their own at once.
 */
#include "engine/runtime/engine.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

#include "engine/assets/assets.h"
#include "engine/assets/png_write.h"
#include "engine/assets/sdl_ptr.h"
#include "engine/core/console.h"
#include "engine/core/decimal.h"
#include "engine/core/file_writer.h"
#include "engine/core/log.h"
#include "engine/display/draw_list.h"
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

// What a picture shows, taken from the tree when it was asked for: its own copy of every step, so the
// tree may change, or go, while it is drawn.
struct Engine::Picture {
  std::filesystem::path file;
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // the region, in content units (the off-screen renderer's pixels)
  int outW = 0, outH = 0;          // the file's size
  Color background;
  std::vector<Drawn> steps;
  std::deque<std::string> strings;
  std::deque<std::vector<Vec2>> points;
  // The step to draw next, where a picture put back in the queue goes on. When it equals the
  // number of steps only the writing is left.
  size_t next = 0;
  bool begun = false;
  uint64_t askedAt = 0;  // the frame
  bool later = false;    // the back end may write it a moment later

  void take(const DisplayObject& root) {
    drawList(root, steps);
    // Copies what a step points at and turns the pointer to the copy; null stays null. A deque
    // keeps its elements in place as it grows at the end, where a vector would leave earlier
    // pointers dangling. For the same reason a Picture must not be copied: the copy's steps would
    // point into the first one.
    auto own = [this](const std::string*& s) {
      if (s) s = &strings.emplace_back(*s);
    };
    for (Drawn& d : steps) {
      own(d.file), own(d.text), own(d.font);
      if (d.points) d.points = &points.emplace_back(*d.points);
    }
  }
};

namespace {
std::filesystem::path defaultDocs(const std::string& app) {
  // A variable that is set but empty counts as unset. With HOME as /home/me and an app named demo
  // the folder is /home/me/.local/share/demo; with neither variable it is demo below the working
  // directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / app;
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share" / app;
  return std::filesystem::path(".") / app;
}
}  // namespace

// Members are initialised in the order the class declares them, not the order written here. audio
// takes its part from backend before backend_ moves it away, so audio must be declared ahead of
// backend_.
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
  // Errors come back in ec rather than as exceptions, so the engine still starts when the folder
  // cannot be made.
  std::filesystem::create_directories(docs_, ec);
  if (ec) logError("Cannot create the documents directory " + docs_.string() + ": " + ec.message());
  removeStaleTemporaries(docs_);  // what the saves of a game that died left
  audio.setDir(opts.assetsDir.string());
}

Engine::~Engine() {
  // Comes first, while the tree and the back end still stand, so that pictures put off to a later
  // frame still get written.
  finishPictures();
  scenes.shutdown();
  dialogs.layer->dispose();
  overlay->dispose();
  stage->dispose();
  // Released in the body, so its textures and SDL renderer are gone before the back end is
  // destroyed with the members.
  offscreen_.reset();
}

void Engine::runHandler(const std::function<void()>& fn) {
  fn();
  // Only after fn has returned, so that the scene it may belong to is not replaced while it runs.
  scenes.applyPending();
}

void Engine::background(bool on) {
  if (on == background_) return;
  background_ = on;
  // Only going to the background calls the scene's handler; the back end is told of both
  // directions, and after the handler.
  if (on)
    if (auto* s = scenes.current(); s && s->onBackground) runHandler(std::function<void()>(s->onBackground));
  backend_->holdSound(on);
}

void Engine::systemEvent(const std::string& name) {
  // A copy, as a listener may add or remove listeners while the loop runs.
  auto ls = system_;
  for (auto& l : ls) runHandler([&] { l(name); });
}

void Engine::frame() {
  if (beforeFrame) runHandler(beforeFrame);
  clock.tick();
  // Taken out before the loop, so work that a handler defers waits for the next frame and cannot
  // change the list being walked. A moved-from container has no promised content, hence the clear.
  auto work = std::move(later_);
  later_.clear();
  for (auto& fn : work) runHandler(fn);

  auto stop = [this] { return scenes.pending(); };
  // The current scene is looked up anew for each part, because applyPending may have replaced it,
  // or left none, since the part before.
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
  // The step is the same length however long the frame really took, and a scene without a physics
  // world takes none.
  if (auto* s = scenes.current())
    if (auto* w = s->physicsIfAny()) w->step(1.0 / kFramesPerSecond);
  scenes.applyPending();
  log.trim();
  // A picture asked for in this frame waits for the next: the frame that asked has done enough.
  if (!hostDrawsPictures && !pictures_.empty() && pictures_.front()->askedAt != clock.frame()) drawPictures();
  inputSinceFrame_ = false;
  if (recorder) recorder->frameEnded(clock.frame());
}

// Tells how many coming frames would have nothing to do: 0 when something is at work now, kAll
// when nothing is due at all.
uint64_t Engine::quietFrames() {
  constexpr uint64_t kAll = ~uint64_t(0);
  if (!later_.empty() || beforeFrame || scenes.pending() || !pictures_.empty()) return 0;
  uint64_t due = 0;
  if (SceneContext* s = scenes.current()) {
    // Frame handlers that all settle may rest, but not after input, which can have given them
    // something new to do.
    if (s->frames.size() && (inputSinceFrame_ || !s->frames.allSettle())) return 0;
    if (s->tweens.size() || s->physicsIfAny()) return 0;
    due = s->timers.nextDueFrame();
  }
  bool playing = false;
  forEachObject(*stage, [&playing](DisplayObject& o) {
    if (o.kind() == Kind::Sprite && static_cast<Sprite&>(o).isPlaying()) playing = true;
  });
  if (playing) return 0;
  // With the clock at 100 and a timer due at frame 110, frames 101 to 109 are idle, which makes 9.
  // A due of 0 stands for no timer.
  return due ? due - clock.frame() - 1 : kAll;
}

LiveCounts Engine::liveCounts() {
  LiveCounts c;
  c.displayObjects = liveDisplayObjects;
  c.bodies = Body::liveCount();
  c.pictures = Assets::instance().cachedCount();
  // Asks offscreen_ itself, since offscreen() would create the renderer just to count its
  // textures.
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
  // Recorded before delivery, so the line comes ahead of whatever the handlers cause. deliverTouch
  // alone records nothing.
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
  // dy is written before dx, and dx only when it is not 0. The line is recorded even when a modal
  // dialog then keeps the event from the stage.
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
  // Where the back end neither opens links nor starts processes, the link is only listed in the
  // log, and that counts as success.
  if (!backend_->spawnsProcesses()) return true;
#ifdef __EMSCRIPTEN__
  return false;  // a page starts no processes; its back end opens the link
#else
  pid_t pid;
  // No shell is involved, so the link arrives as one argument whatever characters it holds. A true
  // result means that xdg-open was started, not that it opened the link.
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
  // Passing ec turns a failed lookup into false instead of an exception; a folder is false as
  // well.
  return std::filesystem::is_regular_file(docs_ / name, ec);
}

Renderer& Engine::offscreen() {
  if (!offscreen_) {
    // Made at first use and then kept, so later pictures can use the textures again. The surface
    // comes first, as the software renderer draws into it.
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

void Engine::drawPictures() {
  if (pictures_.empty()) return;
  // Copied, because drawPicture takes the picture from the queue and may destroy it before the
  // message is put together.
  std::string name = pictures_.front()->name;
  if (auto failure = drawPicture(captureSliceMs)) consoleLine("Could not save " + name + ": " + *failure);
}

void Engine::finishPictures() {
  // A time of 0 means no slicing, so a call takes its picture off the queue for good, written or
  // failed, and the loop comes to an end.
  while (!pictures_.empty()) {
    std::string name = pictures_.front()->name;
    if (auto failure = drawPicture(0)) consoleLine("Could not save " + name + ": " + *failure);
  }
}

// Works on the front picture for about ms milliseconds, or to its end when ms is 0. An empty
// result means written, handed to the back end or put back for later; a text tells why it failed,
// and the picture is then dropped.
std::optional<std::string> Engine::drawPicture(double ms) {
  using Steady = std::chrono::steady_clock;
  auto start = Steady::now();
  std::unique_ptr<Picture> p = std::move(pictures_.front());
  pictures_.erase(pictures_.begin());
  Renderer& r = offscreen();
  if (!offscreen_->sdl) return "no renderer";
  // Cleared on the first slice only, since the surface holds what earlier slices drew.
  if (!p->begun) {
    r.clear(p->background);
    p->begun = true;
  }
  bool worked = false;
  // The steps, then the hand-over of the pixels as one more.
  while (p->next <= p->steps.size()) {
    // worked lets at least one round through per call, so even a tiny slice makes progress. The
    // time is checked after the last step too, which can leave the writing to another call.
    if (ms > 0 && worked && std::chrono::duration<double, std::milli>(Steady::now() - start).count() >= ms) {
      // The rest in the frames to come; the renderer keeps the clip a step began.
      pictures_.insert(pictures_.begin(), std::move(p));
      return std::nullopt;
    }
    if (p->next == p->steps.size()) break;
    worked = true;
    // Apart, when spread: a large picture's texture is as much work as drawing it.
    if (ms > 0 && r.prepare(p->steps[p->next])) continue;
    // Reached when prepare had nothing to make. Otherwise the same step comes round again, and its
    // textures are then ready.
    r.drawSteps(p->steps, p->next, p->next + 1);
    ++p->next;
  }
  r.endSteps();
  // SDL may hold draw calls back, and the pixels must be in the surface before it is read below.
  SDL_RenderFlush(offscreen_->sdl.get());
  SDL_Surface* all = offscreen_->surface.get();
  SurfacePtr part;
  if (p->x != 0 || p->y != 0 || p->w != all->w || p->h != all->h) {
    part.reset(SDL_CreateRGBSurfaceWithFormat(0, p->w, p->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!part) return std::string(SDL_GetError());
    SDL_Rect src{p->x, p->y, p->w, p->h};
    // Without blending the pixels are copied as they are, alpha included, which keeps a
    // transparent background transparent.
    SDL_SetSurfaceBlendMode(all, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(all, &src, part.get(), nullptr);
  }
  SDL_Surface* out = part ? part.get() : all;
  // The back end gets the picture unscaled, along with the size wanted; if it declines, the
  // scaling and writing happen here.
  if (p->later && backend_->writePictureLater(out, p->file, p->outW, p->outH)) return std::nullopt;
  SurfacePtr scaled;
  if (p->outW != p->w || p->outH != p->h) {
    scaled.reset(SDL_CreateRGBSurfaceWithFormat(0, p->outW, p->outH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!scaled || SDL_SoftStretchLinear(out, nullptr, scaled.get(), nullptr) != 0)
      return std::string(SDL_GetError());
    out = scaled.get();
  }
  return writePngReplacing(out, p->file);
}

bool Engine::savePng(const std::filesystem::path& file, int x, int y, int w, int h, const DisplayObject* only,
                     Vec2 px, std::string* why, bool later) {
  // When why is given the reporting is left to the caller; otherwise the failure is logged here.
  auto fail = [&](const std::string& text) {
    if (why)
      *why = text;
    else
      logError("Could not write " + file.string() + ": " + text);
    return false;
  };
  x = std::clamp(x, 0, int(kContentWidth)), y = std::clamp(y, 0, int(kContentHeight));
  w = std::clamp(w, 1, int(kContentWidth) - x), h = std::clamp(h, 1, int(kContentHeight) - y);
  bool contentSize = px.x == 1 && px.y == 1;
  if (contentSize || (backend_->scalesPictures() && px.x <= 1 && px.y <= 1)) {
    // Drawn at the content's size, with the off-screen renderer's textures, then scaled down if need be.
    finishPictures();
    // The queue has just been emptied, since an unfinished picture holds the shared surface. So
    // this one is at the front when drawPicture runs below.
    auto p = std::make_unique<Picture>();
    p->file = file, p->name = file.filename().string();
    p->x = x, p->y = y, p->w = w, p->h = h;
    // A region 101 wide at 0.5 gives 51, and even the smallest result is one pixel.
    p->outW = contentSize ? w : std::max(1, int(std::lround(w * px.x)));
    p->outH = contentSize ? h : std::max(1, int(std::lround(h * px.y)));
    // An object by itself is saved on a transparent ground, the stage on opaque black.
    p->background = only ? Color{0, 0, 0, 0} : Color{0, 0, 0, 255};
    p->take(only ? *only : *stage);
    p->askedAt = clock.frame();
    p->later = later;
    pictures_.push_back(std::move(p));
    // True here means only that the picture is queued; a failure in a later frame goes to the
    // console, as this caller is long gone.
    if (later && captureSliceMs > 0) return true;
    if (auto failure = drawPicture(0)) return fail(*failure);
    return true;
  }
  // The output has more (or fewer) pixels than content units: draw the region afresh at its size.
  int pw = std::max(1, int(std::lround(w * px.x))), ph = std::max(1, int(std::lround(h * px.y)));
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return fail(SDL_GetError());
  RendererPtr sdl(SDL_CreateSoftwareRenderer(out.get()));
  if (!sdl) return fail(SDL_GetError());
  SDL_SetRenderDrawBlendMode(sdl.get(), SDL_BLENDMODE_BLEND);
  Renderer r(sdl.get());
  // Text is rasterised at one scale for both directions, so the larger is taken to keep it sharp.
  r.setPixelScale(std::max(px.x, px.y));
  r.clear(only ? Color{0, 0, 0, 0} : Color{0, 0, 0, 255});
  // Moves the region's corner to 0: with x at 10 and 2 pixels per unit, content x 10 lands on
  // pixel 0 and 60 on pixel 100.
  r.draw(only ? *only : *stage, Affine{px.x, 0, 0, px.y, -x * px.x, -y * px.y});
  SDL_RenderFlush(sdl.get());
  if (later && backend_->writePictureLater(out.get(), file, pw, ph)) return true;
  if (auto failure = writePngReplacing(out.get(), file)) return fail(*failure);
  return true;
}

Vec2 Engine::capturePixels() const {
  Vec2 px = backend_->outputPixelsPerUnit();
  // Both scales shrink by the same factor, which keeps the proportions: 4 by 2 under a limit of 2
  // becomes 2 by 1. A limit of 0 or less means none.
  double most = std::max(px.x, px.y);
  if (captureScaleLimit > 0 && most > captureScaleLimit)
    px = {px.x * captureScaleLimit / most, px.y * captureScaleLimit / most};
  return px;
}

bool Engine::captureObject(const DisplayObject& obj, const std::string& name) {
  Vec2 c = obj.screenCentre();
  // A mirrored object has a negative scale, but the region's size must come out positive.
  double w = obj.width() * std::fabs(obj.xScale()), h = obj.height() * std::fabs(obj.yScale());
  log.captures.push_back(name);
  std::string why;
  if (savePng(docs_ / name, int(std::floor(c.x - w / 2)), int(std::floor(c.y - h / 2)), int(std::ceil(w)),
              int(std::ceil(h)), &obj, capturePixels(), &why, true))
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
