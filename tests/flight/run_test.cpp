#include "flight/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "flight/kills_levels.h"
#include "flight_support.h"

namespace skarvel::test {
namespace {

using flight::RunState;

// An object of the flight as the player sees it: a control by its id, anything else by its picture.
eng::DisplayObject* seen(Flight& f, const std::string& what) {
  return what.rfind("control.", 0) == 0 ? f.h->control(what) : f.h->image(what);
}

// Each ending of a flight against the objects it must hide and show, as the game's design lists them: a
// crash hides the jet, the pause, gun and fly buttons, the shield ball, the arrow and the no-fuel warning;
// level complete hides the fly, pause and gun buttons, the shield ball and the arrow and adds its panel;
// a pause hides the fly, pause and gun buttons and shows the menu button, GO and the paused overlay. Every
// object an ending must hide is shown just before it, so an ending that forgets one leaves it shown.
TEST(RunEndings, EachEndingHidesAndShowsWhatItMust) {
  const std::vector<std::string> everything = {"jet1.png",   "control.pause", "control.gun", "control.fly",
                                               "e_ball.png", "arrow.png",     "no_fuel.png"};
  struct Ending {
    const char* name;
    RunState state;
    std::function<void(Flight&, const std::function<void()>&)> bringAbout;
    std::vector<std::string> hidden, shown;
  } endings[] = {
      {"crash",
       RunState::Crashed,
       [](Flight& f, const std::function<void()>& showAll) {
         // Shown again every frame until the step in which the jet meets the floor.
         f.eachFrame([&f, showAll] {
           if (f.s().run.state() == RunState::Flying) showAll();
         });
         ASSERT_TRUE(f.flyUntilCrash());
       },
       {"jet1.png", "control.pause", "control.gun", "control.fly", "e_ball.png", "arrow.png", "no_fuel.png"},
       {"explosion.png"}},
      {"level complete",
       RunState::Complete,
       [](Flight& f, const std::function<void()>& showAll) {
         for (int i = 0; i < flight::kKillsToComplete; ++i) flight::addKill(f.s());
         showAll();
         f.h->frames(1);
       },
       {"control.fly", "control.pause", "control.gun", "e_ball.png", "arrow.png"},
       {"level_complete.png", "control.complete.next", "control.complete.replay"}},
      {"pause",
       RunState::Paused,
       [](Flight& f, const std::function<void()>& showAll) {
         showAll();
         f.pause();
       },
       {"control.fly", "control.pause", "control.gun"},
       {"control.menu", "control.go", "paused.png"}},
  };
  for (auto& e : endings) {
    SCOPED_TRACE(e.name);
    // A best far above the run's count: level complete pays no milestone, and no kill saves.
    Flight f({{"HighScoreWorldOne", 5000}});
    f.go();
    f.h->frames(5);
    ASSERT_EQ(f.s().run.state(), RunState::Flying);
    auto showAll = [&f, &everything] {
      for (auto& what : everything)
        if (auto* o = seen(f, what)) o->show();
    };
    e.bringAbout(f, showAll);
    f.h->frames(1);
    EXPECT_EQ(f.s().run.state(), e.state);
    for (auto& what : e.hidden) {
      auto* o = seen(f, what);
      ASSERT_NE(o, nullptr) << what;
      EXPECT_FALSE(o->shown()) << what;
    }
    for (auto& what : e.shown) {
      auto* o = seen(f, what);
      ASSERT_NE(o, nullptr) << what;
      EXPECT_TRUE(o->shown()) << what;
    }
    // Frozen: the jet stands, and none of the scene's handlers runs.
    EXPECT_FALSE(f.s().jet.sprite->body()->isDynamic());
    for (auto& name : f.handlerNames())
      EXPECT_EQ(std::count(kSceneHandlers.begin(), kSceneHandlers.end(), name), 0) << name;
  }
}

// GO starts a flight only from the intro or a pause, pause only stops one, and a run ends once.
TEST(RunEndings, AStateFollowsOnlyTheStatesItMay) {
  struct Case {
    RunState from, next;
    bool may;
  } cases[] = {
      {RunState::Intro, RunState::Flying, true},       {RunState::Intro, RunState::Paused, false},
      {RunState::Flying, RunState::Paused, true},      {RunState::Flying, RunState::Flying, false},
      {RunState::Paused, RunState::Flying, true},      {RunState::Flying, RunState::Crashed, true},
      {RunState::Crashed, RunState::Crashed, false},   {RunState::Crashed, RunState::Flying, false},
      {RunState::Crashed, RunState::Complete, false},  {RunState::Flying, RunState::Complete, true},
      {RunState::Complete, RunState::Complete, false}, {RunState::Complete, RunState::Flying, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(flight::runStateName(c.from)) + " -> " + flight::runStateName(c.next));
    Flight f;
    auto& s = f.s();
    if (c.from != RunState::Intro) {
      ASSERT_TRUE(s.run.enter(s, RunState::Flying));
    }
    if (c.from != RunState::Flying && c.from != RunState::Intro) {
      ASSERT_TRUE(s.run.enter(s, c.from));
    }
    EXPECT_EQ(s.run.enter(s, c.next), c.may);
    EXPECT_EQ(s.run.state(), c.may ? c.next : c.from);
  }
}

}  // namespace
}  // namespace skarvel::test
