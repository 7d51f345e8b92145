#pragma once
#include <vector>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"

namespace skarvel::flight {

struct FlightScene;

// Where the run stands: the intro until the first GO, then flying and paused by turns, until a crash (the
// game-over panel follows it) or level complete ends it.
enum class RunState { Intro, Flying, Paused, Crashed, Complete };
const char* runStateName(RunState s);

// What entering a state does to the scene's common objects: these it shows and hides, the jet's body it
// leaves in this type, and whether the scene's frame handlers run in it.
struct RunLook {
  std::vector<eng::DisplayObject*> shows, hides;
  eng::BodyType jetBody = eng::BodyType::Static;
  bool handlersRun = false;
};

// The one owner of the run's state. Every state is entered here alone, and `look` says what each shows,
// hides and freezes; the endings of a run ask for a state instead of switching one another's buttons,
// bodies and handlers.
class Run {
 public:
  RunState state() const { return state_; }
  // Before the first GO and while paused: the gauges stand still.
  bool paused() const { return state_ == RunState::Intro || state_ == RunState::Paused; }
  // Whether `next` may follow the present state: GO from the intro or a pause, pause from flight, level
  // complete once, and a crash once, whatever the run was doing.
  bool canEnter(RunState next) const;
  // Enters `next` if it may follow; false (and nothing done) if not.
  bool enter(FlightScene& s, RunState next);
  // The intro's look, once every object of the scene is made.
  void begin(FlightScene& s);

  static RunLook look(FlightScene& s, RunState state);

 private:
  RunState state_ = RunState::Intro;
};

}  // namespace skarvel::flight
