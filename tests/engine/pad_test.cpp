#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/assets.h"
#include "engine/platform/backends.h"
#include "engine/runtime/engine.h"

namespace eng {
namespace {

// The window back end with SDL's dummy video and sound, and a virtual pad plugged in while it runs.
TEST(Pad, ButtonsAndTheTriggerAreFingersAndUnpluggingLetsThemGo) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The dummy window never has the focus, which SDL asks of pad events by default.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto dir = std::filesystem::temp_directory_path() / ("skarvel-pad-" + std::to_string(::getpid()));
  Assets::instance().setDir(SKARVEL_DEFAULT_ASSETS);
  EngineOptions o;
  o.dataDir = dir;
  o.assetsDir = SKARVEL_DEFAULT_ASSETS;
  auto backend = makeWindowBackend(o);
  if (!backend) GTEST_SKIP() << "no dummy video driver";
  {
    Engine e(o, std::move(backend));
    e.input.setMultitouch(true);
    std::vector<std::string> got;
    auto fly = newRect(740, 420, 80, 60);
    fly->control = "fly";
    fly->setTouchHandler([&](const TouchEvent& t) { got.push_back(std::string(phaseName(t.phase))); });
    e.overlay->insert(fly);
    e.bindings.bind("pad_a", {"fly"});
    e.bindings.bind("pad_righttrigger", {"fly"});

    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // A virtual pad's axes are raw, -32768 to 32767; a trigger reads that as 0 to 32767.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    e.backend().pump(e);  // plugged in: the back end opens it
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    e.backend().pump(e);
    EXPECT_TRUE(e.bindings.holding("pad_a"));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    e.backend().pump(e);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -8000);  // not yet half way
    e.backend().pump(e);
    EXPECT_FALSE(e.bindings.holding("pad_righttrigger"));
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    e.backend().pump(e);
    EXPECT_TRUE(e.bindings.holding("pad_righttrigger"));
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    e.backend().pump(e);  // pulled out with the trigger held: its finger comes up
    EXPECT_FALSE(e.bindings.holding("pad_righttrigger"));
    EXPECT_EQ(got, (std::vector<std::string>{"began", "ended", "began", "ended"}));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
