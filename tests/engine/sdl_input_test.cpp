/*
 * Feeds hand-made SDL events to SdlInput and compares the lines the engine hands its recorder with
 * the wanted ones. Each row gets a fresh SdlInput and an empty list, so no pressed button or
 * finger carries over to the next. The engine is shared by the rows, so its recorder and replaying
 * flag are set before a row and put back after it.
 */
#include "engine/platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/backends.h"

namespace eng {
namespace {

// Keeps what the engine was handed, as the recorder would write it.
struct Lines : InputRecorder {
  std::vector<std::string> got;
  void input(uint64_t, const std::string& line) override { got.push_back(line); }
};

// SDL_Event is a union: motion and button events keep their coordinates in different members, so
// the type decides which one is filled.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event ev{};
  ev.type = type;
  if (type == SDL_MOUSEMOTION) {
    ev.motion.x = x, ev.motion.y = y;
  } else {
    ev.button.x = x, ev.button.y = y, ev.button.button = button;
  }
  return ev;
}

// SDL gives finger positions as fractions of the window: on 800 by 480, (0.25, 0.5) becomes (200,
// 240).
SDL_Event finger(Uint32 type, SDL_FingerID f, float x, float y) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = f;
  ev.tfinger.x = x, ev.tfinger.y = y;
  return ev;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.sym = k;
  ev.key.repeat = repeat;
  return ev;
}

// The one translation both windows use, on SDL's dummy video: the guards every back end shares.
TEST(SdlInput, TheMouseFingersAndKeysFollowOneSetOfRules) {
  // Has to come before the video subsystem starts, as SDL picks its driver then; the 1 replaces a
  // value already set.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  EngineOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / ("skarvel-sdl-input-" + std::to_string(::getpid()));
  Engine e(o, makeHeadlessBackend());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver";
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 800, 480, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    std::vector<std::string> want;
    bool replaying = false;
  };
  // The last number of a wanted touch line is the engine's touch id: 1 for the mouse, 2 for the
  // finger, whether SDL calls it 7 or 9.
  const Case cases[] = {
      {"a click",
       {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), mouse(SDL_MOUSEMOTION, 110, 205),
        mouse(SDL_MOUSEBUTTONUP, 120, 210)},
       {"touch began 100 200 1", "touch moved 110 205 1", "touch ended 120 210 1"}},
      {"a lift with no press before it", {mouse(SDL_MOUSEBUTTONUP, 120, 210)}, {}},
      {"a move with no button down", {mouse(SDL_MOUSEMOTION, 110, 205)}, {}},
      {"the right button", {mouse(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT)}, {}},
      {"a finger",
       {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f),
        finger(SDL_FINGERUP, 7, 0.25f, 0.5f)},
       {"touch began 400 240 2", "touch moved 200 240 2", "touch ended 200 240 2"}},
      {"a finger never seen going down",
       {finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f), finger(SDL_FINGERUP, 8, 0.5f, 0.5f)},
       {}},
      {"a finger the platform cancels",
       {finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), finger(SDL_FINGERUP, 99, 0, 0),
        finger(SDL_FINGERUP, 9, 0.5f, 0.5f)},
       {"touch began 400 240 2", "touch cancelled 400 240 2"}},
      {"keys, held repeats dropped",
       {keyEvent(SDL_KEYDOWN, SDLK_SPACE), keyEvent(SDL_KEYDOWN, SDLK_SPACE, true),
        keyEvent(SDL_KEYUP, SDLK_SPACE)},
       {"key down space", "key up space"}},
      {"the player's own input during a replay",
       {mouse(SDL_MOUSEBUTTONDOWN, 100, 200), finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
        keyEvent(SDL_KEYDOWN, SDLK_SPACE)},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlInput in(window, false);
    // Plays the platform's part: a lift of finger 9 counts as a cancel. Finger 99 never went down,
    // so its lift gives no line and leaves finger 9 held.
    in.liftCancelled = [](SDL_FingerID f) { return f == 9; };
    Lines lines;
    e.recorder = &lines;
    e.replaying = c.replaying;
    // True even for input that is dropped: it tells that the event was of a kind handled here, not
    // that a touch or key came of it.
    for (const SDL_Event& ev : c.events) EXPECT_TRUE(in.handle(e, ev));
    EXPECT_EQ(lines.got, c.want);
    // The recorder is a local of this loop body, so the engine must not keep its address past the
    // row.
    e.recorder = nullptr;
    e.replaying = false;
  }
  SDL_Event other{};
  other.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(SdlInput(window, false).handle(e, other));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  std::filesystem::remove_all(o.dataDir);
}

}  // namespace
}  // namespace eng
