#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/device/dialogs.h"
#include "engine/device/platform_log.h"
#include "engine/display/display_object.h"
#include "engine/input/bindings.h"
#include "engine/input/touch_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"

struct SDL_Surface;

namespace eng {

class Renderer;
class Engine;

// Sees every input as a script line at the frame it arrives (the automation's recorder).
class InputRecorder {
 public:
  virtual ~InputRecorder() = default;
  // One input delivered after `frame` frames have run.
  virtual void input(uint64_t frame, const std::string& line) = 0;
  // Frame `frame` has run all its steps.
  virtual void frameEnded(uint64_t) {}
};

constexpr double kContentWidth = 800;
constexpr double kContentHeight = 480;

// The host side of the engine: a window with real input and sound, or nothing at all for scripts and tests.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool headless() const = 0;
  virtual std::unique_ptr<AudioBackend> makeAudio() = 0;
  // Reads the operating system's events into the engine; false once the player closed the window.
  virtual bool pump(Engine&) { return true; }
  virtual void present(Engine&) {}
  virtual void rumble() {}
  // The window is minimised: the simulation waits, as a phone app does in the background.
  virtual bool suspended() const { return false; }
  virtual bool spawnsProcesses() const { return !headless(); }
  // Output pixels per content unit across and down; captures are taken at this resolution.
  virtual Vec2 outputPixelsPerUnit() const { return {1, 1}; }
  // A back end with its own way to show a link (a browser tab) takes it here instead of a process.
  virtual bool opensUrls() const { return false; }
  virtual bool openUrl(const std::string&) { return false; }
  // Every sound falls silent and later goes on from where it was.
  virtual void holdSound(bool) {}
  // A back end that encodes pictures off the game's thread (the browser) takes the pixels here, scales them
  // to w x h and writes the file whole a moment later; false leaves the writing to the engine, at once.
  virtual bool writePictureLater(SDL_Surface*, const std::filesystem::path&, int /*w*/, int /*h*/) {
    return false;
  }
  // writePictureLater can be given a picture at the content's size to scale down: a picture smaller than
  // the content is then drawn as the headless host draws it, and scaled by the back end.
  virtual bool scalesPictures() const { return false; }
};
struct EngineOptions {
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path dataDir;  // empty: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>
  std::string appName = "app";    // also the name in front of every error and diagnostic line
  std::string title = "App";      // the window's title
  std::string platform;           // empty: the real one
  std::string model;
  // Keep the content's shape in the window, with bars; otherwise it stretches to fill it.
  bool letterbox = false;
  DialogStyle dialogs;
};

std::string realPlatformName();
std::string realModelName();

// What scenes make and must give back when they go; a test compares these before and after.
struct LiveCounts {
  long displayObjects = 0;
  long bodies = 0;
  size_t pictures = 0;                               // cached pictures and fonts
  size_t textures = 0;                               // of the off-screen renderer
  size_t timers = 0, tweens = 0, frameHandlers = 0;  // of the showing scene
  size_t logEntries = 0;
  bool operator==(const LiveCounts&) const = default;
};

// The scenes, dialogs and bindings each see only their own narrow view of the engine.
class Engine final : private SceneHost, private DialogHost, private BindingHost {
 public:
  Engine(EngineOptions opts, std::unique_ptr<Backend> backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock clock;
  PlatformLog log;
  GroupPtr stage;  // root: scenes, then overlays, then dialogs
  TouchInput input;
  SceneManager scenes;
  GroupPtr overlay;
  Dialogs dialogs;
  Audio audio;

  bool headless() const { return backend_->headless(); }
  Backend& backend() { return *backend_; }

  // One simulation frame: later callbacks, timers, tweens and sprites, frame handlers, physics.
  void frame();
  // How many of the coming frames certainly leave the shown tree as it is: none of them has a frame handler
  // that may change it, a tween, a playing sprite, a physics step, a queued callback or a timer due. 0 when
  // the next frame may change it. An idle window sleeps through them and runs them when it wakes.
  uint64_t quietFrames();
  LiveCounts liveCounts();
  // Runs a handler from outside any scene loop, then applies a scene change it asked for.
  void runHandler(const std::function<void()>& fn) override;
  // Runs fn at the start of the next frame (outside services answer this way).
  void later(std::function<void()> fn) { later_.push_back(std::move(fn)); }

  // Input from the player. Each passes the recorder, when one is set, before it is delivered.
  void touch(TouchPhase phase, double x, double y, int id = 1);
  void wheel(double x, double y, double dx, double dy);
  // A key or pad button by its input name (bindings.h) goes down or up; the bindings make touches of it.
  void key(const std::string& name, bool down);
  // Delivers a touch without recording it: the bindings' own touches, whose keys are recorded instead.
  void deliverTouch(TouchPhase phase, double x, double y, int id) override;
  Bindings bindings;
  // The player has a keyboard (a desktop window): the game may show its key legends.
  bool keyboard = false;
  // Pictures of the screen are taken at the output's resolution up to this many pixels per content unit: a
  // phone's full resolution (three or four times) would stall the game for a picture nobody needs so sharp.
  double captureScaleLimit = 2;
  // Milliseconds of each frame an object's picture (captureObject) may take to draw: it is drawn over the
  // frames after the one that asked for it, from what showed then. 0: drawn and written at once.
  double captureSliceMs = 0;
  // The host gives a picture being drawn time of its own between frames (the browser: a task after each
  // animation frame's) by calling drawPictures; otherwise each frame gives it time at its end.
  bool hostDrawsPictures = false;
  void drawPictures();
  // Pictures still being drawn are finished now; anything that reads one (the tweet composer) asks first.
  void finishPictures() override;
  bool picturesPending() const { return !pictures_.empty(); }
  // A replay is playing: the window passes on none of the player's own input.
  bool replaying = false;
  // Sees every input as a script line (alert and composer answers included); null when not recording.
  InputRecorder* recorder = nullptr;
  // Runs before each frame, where input arrives between frames (an automatic player, say).
  std::function<void()> beforeFrame;
  void record(const std::string& scriptLine);

  // The app goes to the background or comes back (the browser page says so): the showing scene's
  // onBackground runs, and sound holds until it is back. The caller stops handing out frames meanwhile.
  void background(bool on);
  bool inBackground() const { return background_; }

  // System events such as "applicationStart".
  void onSystemEvent(std::function<void(const std::string&)> fn) { system_.push_back(std::move(fn)); }
  void systemEvent(const std::string& name);

  // Device.
  const std::string& platformName() const { return platform_; }
  const std::string& modelName() const { return model_; }
  bool letterbox() const { return opts_.letterbox; }
  const EngineOptions& options() const { return opts_; }
  void vibrate();
  // Only http and https leave the game; the address goes to the opener as one argument, never a shell.
  bool openUrl(const std::string& url);
  const std::filesystem::path& documentsDir() const { return docs_; }
  bool fileExists(const std::string& name) const;
  // The object's picture, which may be finished a moment later (see captureSliceMs and finishPictures).
  bool captureObject(const DisplayObject& obj, const std::string& name);
  // Writes the region, as the output shows it, to a picture in the documents directory, replacing it whole
  // or not at all, before it returns (the designer shows it at once). A failure is said on the console, or
  // put in why when the caller reports it itself.
  bool captureRegion(int x, int y, int w, int h, const std::string& name, std::string* why = nullptr);
  bool screenshot(const std::filesystem::path& file);
  // Draws the whole stage with a renderer; the window uses this each frame.
  void drawStage(Renderer& r);

 private:
  Clock& sceneClock() override { return clock; }
  TouchInput& sceneInput() override { return input; }
  void sceneClosing(SceneContext& scene) override { dialogs.closeFor(&scene); }
  void sceneChanged() override { input.sceneChanged(); }
  SceneContext* activeScene() override { return scenes.active(); }
  Group& bindingRoot() override { return *stage; }
  Dialogs& bindingDialogs() override { return dialogs; }
  Renderer& offscreen();
  Vec2 capturePixels() const;
  // later: nothing reads the file at once, so it may be drawn over the coming frames (captureSliceMs) and
  // written by the back end a moment after; a failure is then said on the console as "Could not save NAME:
  // why". Otherwise the file is written, or has failed, when it returns.
  bool savePng(const std::filesystem::path& file, int x, int y, int w, int h, const DisplayObject* only,
               Vec2 px = {1, 1}, std::string* why = nullptr, bool later = false);
  struct Picture;
  // Draws the oldest waiting picture for up to ms (at least one step; all of it when ms is 0), and writes
  // it once drawn. The failure, if it failed.
  std::optional<std::string> drawPicture(double ms);
  std::vector<std::unique_ptr<Picture>> pictures_;
  EngineOptions opts_;
  std::unique_ptr<Backend> backend_;
  std::string platform_, model_;
  std::filesystem::path docs_;
  std::vector<std::function<void()>> later_;
  bool inputSinceFrame_ = true;  // settling frame handlers have yet to see it
  std::vector<std::function<void(const std::string&)>> system_;
  struct Offscreen;
  std::unique_ptr<Offscreen> offscreen_;
  bool background_ = false;
};

}  // namespace eng
