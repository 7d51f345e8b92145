/*
 * Drives a headless engine through scene changes, alerts and link opening, then reads what is left
 * behind. A case registers builder functions, asks for a scene with gotoScene, and lets
 * applyPending or the next frame carry the change out. Builders and callbacks write to locals of
 * the test body, which are gone by the time TearDown destroys the engine, so none of them may run
 * during teardown.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/assets/assets.h"
#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"

namespace eng {
namespace {

struct SceneFixture : ::testing::Test {
  // One directory per process: ctest runs the cases side by side.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skarvel-scene-test-" + std::to_string(::getpid()));
  std::unique_ptr<Engine> e;
  void SetUp() override {
    EngineOptions o;
    o.dataDir = dir;
    Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS);
    e = std::make_unique<Engine>(o, makeHeadlessBackend());
  }
  void TearDown() override {
    // The engine goes first, while its data directory still exists.
    e.reset();
    std::filesystem::remove_all(dir);
  }
};

TEST_F(SceneFixture, AChangeLeavesNoHandlerTimerOrTweenOfTheOldScene) {
  int frames = 0, timers = 0, tweened = 0;
  // Weak, so the test watches the object without keeping it alive: it expires only once the scene,
  // its timers and its tweens have all let go.
  std::weak_ptr<DisplayObject> oldObject;
  e->scenes.registerScene("a", [&](SceneContext& ctx) {
    auto g = newGroup();
    auto r = newRect(0, 0, 10, 10);
    g->insert(r);
    oldObject = r;
    ctx.frames.add(makeFrameHandler("count", [&] { ++frames; }));
    // A frame lasts 1000/60 ms, longer than this period, so the single frame run in scene "a"
    // fires it once.
    ctx.timers.every(10, [&] { ++timers; });
    ctx.tweens.to(r, {.x = 500}, 10000, Easing::Linear, [&] { ++tweened; });
    ctx.physics();
    return g;
  });
  e->scenes.registerScene("b", [](SceneContext&) { return newGroup(); });
  e->scenes.gotoScene("a");
  e->scenes.applyPending();
  e->frame();
  EXPECT_EQ(frames, 1);
  e->scenes.gotoScene("b");
  e->scenes.applyPending();
  // 700 frames are about 11.7 s, enough for the 10 s tween to have finished had it outlived its
  // scene.
  for (int i = 0; i < 700; ++i) e->frame();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(tweened, 0);
  EXPECT_TRUE(oldObject.expired());
  EXPECT_EQ(e->scenes.layer->numChildren(), 1u);
}

TEST_F(SceneFixture, AChangeAskedInsideAHandlerHappensAfterItAndWorksWhenTheGroupIsGone) {
  std::vector<std::string> log;
  e->scenes.registerScene("loading", [&](SceneContext& ctx) {
    auto g = newGroup();
    // A raw pointer keeps the timer's closure from owning the group. Nothing may use it after
    // removeSelf, which can free the group.
    Group* raw = g.get();
    ctx.timers.after(50, [&, raw] {
      raw->removeSelf();  // the old group is gone before the change
      e->scenes.gotoScene("next");
      // gotoScene only notes the request, so the name is still the old one here.
      log.push_back("handler done in " + e->scenes.currentName());
    });
    return g;
  });
  e->scenes.registerScene("next", [&](SceneContext&) {
    log.push_back("built next");
    return newGroup();
  });
  e->scenes.gotoScene("loading");
  e->scenes.applyPending();
  // 50 ms is three frames; the rest leave time for frame() to make the change without
  // applyPending.
  for (int i = 0; i < 5; ++i) e->frame();
  EXPECT_EQ(log, (std::vector<std::string>{"handler done in loading", "built next"}));
  EXPECT_EQ(e->scenes.currentName(), "next");
}

TEST_F(SceneFixture, ChangingToTheShowingSceneBuildsItAfresh) {
  int builds = 0;
  e->scenes.registerScene("shop", [&](SceneContext&) {
    ++builds;
    return newGroup();
  });
  e->scenes.gotoScene("shop");
  e->scenes.applyPending();
  e->scenes.gotoScene("shop");
  e->scenes.applyPending();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(e->scenes.layer->numChildren(), 1u);
}

TEST_F(SceneFixture, AlertsAnswerLaterAndBlockTheGameBeneath) {
  int touched = 0;
  AlertEvent got;
  e->scenes.registerScene("s", [&](SceneContext&) {
    auto g = newGroup();
    auto r = newRect(400, 240, 800, 480);
    r->setTouchHandler([&](const TouchEvent&) { ++touched; });
    g->insert(r);
    return g;
  });
  e->scenes.gotoScene("s");
  e->scenes.applyPending();
  e->dialogs.showAlert("T", "M", {"One", "Two"}, "Two", [&](const AlertEvent& ev) { got = ev; });
  e->touch(TouchPhase::Began, 10, 10);
  EXPECT_EQ(touched, 0);
  // Buttons count from 1, so 3 is refused for two buttons, and the alert stays open for the next
  // answer.
  EXPECT_FALSE(e->dialogs.answerAlert(3));
  EXPECT_TRUE(e->dialogs.answerAlert(2));
  EXPECT_EQ(got.action, "clicked");
  EXPECT_EQ(got.index, 2);
  e->dialogs.showAlert("T", "M", {"One"}, "One", [&](const AlertEvent& ev) { got = ev; });
  e->dialogs.dismissAlert();
  EXPECT_EQ(got.action, "cancelled");
  e->touch(TouchPhase::Began, 10, 10);
  // One, not two: the touch made under the alert was dropped, not kept for later.
  EXPECT_EQ(touched, 1);
}

TEST_F(SceneFixture, OnlyWebLinksLeaveTheGame) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {{"https://example.org/a b", true},
               {"HTTP://example.org", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"; rm -rf ~", false}};
  for (auto c : cases) EXPECT_EQ(e->openUrl(c.url), c.ok) << c.url;
  // Refused links leave no entry; the two are the accepted rows, one with a space and one with an
  // upper-case scheme.
  EXPECT_EQ(e->log.urls.size(), 2u);
}

}  // namespace
}  // namespace eng
