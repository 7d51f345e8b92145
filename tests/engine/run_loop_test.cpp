#include "engine/runtime/run_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/display/fingerprint.h"
#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"

namespace eng {
namespace {

// Real time on demand: a wait moves it on, and ends early when a touch is due, as a window's event would.
struct VirtualClock : LoopClock {
  double t = 0;
  std::vector<double> touchesAt;
  std::vector<std::pair<double, double>> waits;  // when, how long was asked
  double nowMs() override { return t; }
  void waitMs(double ms) override {
    waits.push_back({t, ms});
    double until = t + std::ceil(ms);  // whole milliseconds, rounded up, as the window's wait
    for (double at : touchesAt)
      if (at > t && at < until) until = at;
    t = until;
  }
};

struct ScriptedTouch {
  double atMs, x, y;
};

// A window without a window: touches arrive at their real times, each picture shown is noted.
struct ScriptedBackend : Backend {
  VirtualClock& clock;
  std::vector<ScriptedTouch> touches;
  double endMs;
  std::vector<uint64_t> touchFrames;
  struct Shown {
    double atMs;
    uint64_t frame, fingerprint;
  };
  std::vector<Shown> shown;
  ScriptedBackend(VirtualClock& c, std::vector<ScriptedTouch> t, double end)
      : clock(c), touches(std::move(t)), endMs(end) {}
  bool headless() const override { return true; }
  std::unique_ptr<AudioBackend> makeAudio() override { return nullptr; }
  bool pump(Engine& e) override {
    for (auto& t : touches)
      if (t.atMs >= 0 && t.atMs <= clock.t) {
        touchFrames.push_back(e.clock.frame());
        e.touch(TouchPhase::Began, t.x, t.y);
        e.touch(TouchPhase::Ended, t.x, t.y);
        t.atMs = -1;
      }
    return clock.t < endMs;
  }
  void present(Engine& e) override {
    uint64_t f = fingerprint(*e.stage);
    if (shown.empty() || shown.back().fingerprint != f) shown.push_back({clock.t, e.clock.frame(), f});
  }
};

using Log = std::vector<std::pair<std::string, uint64_t>>;

// Timers from the start, a touch that starts a tween and a timer, and a touch that a settling frame
// handler follows.
void registerScene(Engine& e, Log& log) {
  e.scenes.registerScene("t", [&e, &log](SceneContext& ctx) {
    auto g = newGroup();
    auto a = newRect(100, 100, 50, 50), b = newRect(300, 100, 50, 50);
    g->insert(a), g->insert(b);
    auto note = [&e, &log](const std::string& what) { log.push_back({what, e.clock.frame()}); };
    ctx.timers.after(1000, [note] { note("after 1000"); });
    ctx.timers.every(
        700, [note] { note("every 700"); }, 3);
    a->setTouchHandler([&ctx, a, note](const TouchEvent& ev) {
      if (ev.phase != TouchPhase::Began) return;
      note("touch a");
      ctx.tweens.to(a, {.x = 400}, 500, Easing::Linear, [note] { note("tween done"); });
      ctx.timers.after(300, [note] { note("touch + 300"); });
    });
    auto presses = std::make_shared<int>(0);
    b->setTouchHandler([presses, note](const TouchEvent& ev) {
      if (ev.phase != TouchPhase::Began) return;
      note("touch b");
      ++*presses;
    });
    auto follow = makeFrameHandler("follow", [b = b.get(), presses] { b->setAlpha(*presses ? 0.5 : 1); });
    follow->settles = true;
    ctx.frames.add(follow);
    return g;
  });
  e.scenes.gotoScene("t");
  e.scenes.applyPending();
}

struct RunLoopFixture : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skarvel-loop-test-" + std::to_string(::getpid()));
  EngineOptions opts;
  void SetUp() override {
    opts.dataDir = dir;
    Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// The loop sleeps through idle stretches and runs the frames it owes when it wakes: every timer, tween and
// touch lands on the frame a frame-by-frame headless run gives it, at 60 frames per second of real time.
TEST_F(RunLoopFixture, SleepsWhenIdleAndKeepsEveryFrameOfAHeadlessRun) {
  const double endMs = 6000;
  const std::vector<ScriptedTouch> script = {{2310, 125, 125}, {4110, 325, 125}};
  VirtualClock clock;
  for (auto& t : script) clock.touchesAt.push_back(t.atMs);
  auto backend = std::make_unique<ScriptedBackend>(clock, script, endMs);
  ScriptedBackend& window = *backend;
  Log loopLog;
  Engine e(opts, std::move(backend));
  registerScene(e, loopLog);
  runFrames(e, clock);

  // Frames per second of real time as before, and each touch at the frame real time had reached.
  EXPECT_EQ(e.clock.frame(), uint64_t(clock.t / kFrameMs));
  ASSERT_EQ(window.touchFrames.size(), script.size());
  for (size_t i = 0; i < script.size(); ++i)
    EXPECT_EQ(window.touchFrames[i], uint64_t(script[i].atMs / kFrameMs)) << "touch " << i;

  // The same input at the same frames, frame by frame.
  Log headlessLog;
  {
    Engine h(opts, makeHeadlessBackend());
    registerScene(h, headlessLog);
    size_t next = 0;
    while (h.clock.frame() < e.clock.frame()) {
      for (; next < script.size() && window.touchFrames[next] == h.clock.frame(); ++next) {
        h.touch(TouchPhase::Began, script[next].x, script[next].y);
        h.touch(TouchPhase::Ended, script[next].x, script[next].y);
      }
      h.frame();
    }
  }
  EXPECT_EQ(loopLog, headlessLog);
  EXPECT_EQ(loopLog.size(), 8u);

  // Never a busy wait; asleep through the idle stretches, awake for every frame of the tween.
  for (auto& [at, ms] : clock.waits) EXPECT_GT(ms, 0) << "at " << at;
  EXPECT_LT(clock.waits.size(), 60u);
  const double tweenStart = script[0].atMs, tweenEnd = tweenStart + 500;
  int tweenPictures = 0;
  for (auto& s : window.shown) tweenPictures += s.atMs > tweenStart && s.atMs <= tweenEnd + kFrameMs;
  EXPECT_GE(tweenPictures, 28);
  // The settling handler's answer to the second touch is on screen a frame later, not at the next timer.
  bool followed = false;
  for (auto& s : window.shown)
    if (s.frame > window.touchFrames[1]) {
      EXPECT_LE(s.atMs, script[1].atMs + 2 * kFrameMs);
      followed = true;
      break;
    }
  EXPECT_TRUE(followed);
}

}  // namespace
}  // namespace eng
