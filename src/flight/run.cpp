/*
 * Moves a run between its states and brings the scene into line with each one. enter first asks
 * canEnter, then takes the lists from look, stops or adds the frame handlers, sets the visibility
 * and the jet's body type, and last does what belongs to that state alone, such as music, reward
 * or game over. begin applies only the intro's visibility, since the run already starts in that
 * state. Crashed is final, and only a crash can follow Complete.
 */
#include "flight/run.h"

#include "app/app.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

const char* runStateName(RunState s) {
  switch (s) {
    case RunState::Intro:
      return "intro";
    case RunState::Flying:
      return "flying";
    case RunState::Paused:
      return "paused";
    case RunState::Crashed:
      return "crashed";
    case RunState::Complete:
      return "complete";
  }
  return "?";
}

bool Run::canEnter(RunState next) const {
  switch (next) {
    case RunState::Flying:
      return state_ == RunState::Intro || state_ == RunState::Paused;
    case RunState::Paused:
      return state_ == RunState::Flying;
    case RunState::Crashed:
      // Allowed even after Complete. A second crash is refused, so the explosion and the game-over
      // timer start once per run.
      return state_ != RunState::Crashed;
    case RunState::Complete:
      return state_ != RunState::Complete && state_ != RunState::Crashed;
    case RunState::Intro:
      return false;  // only where the scene is built
  }
  return false;
}

// Builds the lists afresh from the scene's present objects. What a state leaves unsaid falls to
// RunLook's defaults, a static jet body and no handlers, so only Flying has to set them.
RunLook Run::look(FlightScene& s, RunState state) {
  Controls& c = s.controls;
  eng::DisplayObject* fly = s.jet.flyButton.get();
  eng::DisplayObject* gun = s.weapons.gunButton.get();
  eng::DisplayObject* ball = s.shield.ball.get();
  switch (state) {
    // Objects a state does not list keep the visibility they had. Flying leaves out the shield
    // ball for that reason: a shield that was up before a pause is still up after it.
    case RunState::Intro:
      return {.shows = {c.introPicture.get(), c.introText.get(), c.keyLegend.get(), c.goButton.get(),
                        c.menuButton.get(), s.chooser.button.get()},
              .hides = {c.pauseButton.get(), c.pausedOverlay.get(), gun}};
    case RunState::Flying:
      return {.shows = {fly, c.pauseButton.get(), gun},
              .hides = {c.menuButton.get(), c.goButton.get(), c.introPicture.get(), c.introText.get(),
                        c.keyLegend.get(), s.chooser.button.get(), c.pausedOverlay.get()},
              .jetBody = eng::BodyType::Dynamic,
              .handlersRun = true};
    case RunState::Paused:
      return {.shows = {c.menuButton.get(), c.goButton.get(), c.pausedOverlay.get()},
              .hides = {fly, c.pauseButton.get(), gun}};
    case RunState::Crashed:
      return {.shows = {s.explosion.get()},
              .hides = {s.jet.sprite.get(), c.pauseButton.get(), gun, fly, ball, s.jet.arrow.get(),
                        s.fuel.warning.get()}};
    case RunState::Complete:
      return {.hides = {fly, c.pauseButton.get(), gun, ball, s.jet.arrow.get()}};
  }
  return {};
}

void Run::begin(FlightScene& s) {
  RunLook l = look(s, RunState::Intro);
  for (eng::DisplayObject* o : l.hides)
    if (o) o->hide();
  for (eng::DisplayObject* o : l.shows)
    if (o) o->show();
}

bool Run::enter(FlightScene& s, RunState next) {
  if (!canEnter(next)) return false;
  state_ = next;
  App& app = *s.app;
  RunLook l = look(s, next);

  // Flying adds the handlers again on every entry, so each other state has to take them out; with
  // Flying to Flying refused, they are not added twice in a row.
  if (!l.handlersRun) stopFrameHandlers(s);
  if (next == RunState::Crashed || next == RunState::Complete) s.jet.canThrust = false;
  if (next == RunState::Crashed) {
    // The blast stands where the jet was.
    startExplosion(s, s.jet.sprite->x(), s.jet.sprite->y(), 3);
  }
  for (eng::DisplayObject* o : l.hides)
    if (o) o->hide();
  for (eng::DisplayObject* o : l.shows)
    if (o) o->show();
  if (l.handlersRun)
    for (auto& h : s.sceneHandlers()) s.ctx->frames.add(h);
  if (eng::Body* b = s.jet.sprite->body()) b->setType(l.jetBody);

  switch (next) {
    // Not reached, because canEnter refuses Intro.
    case RunState::Intro:
      break;
    case RunState::Flying:
      if (s.jet.animated) s.jet.sprite->play();
      playMusic(s);
      if (app.settings().isTrue("musicOn")) app.engine.audio.resume(1);
      break;
    case RunState::Paused:
      if (app.settings().isTrue("musicOn")) app.engine.audio.pause(1);
      break;
    case RunState::Crashed: {
      app.playEffect(app.sounds.bombOneSound);
      FlightScene* sp = &s;
      // The blast gets three seconds on screen before the panel. No other state can be entered
      // meanwhile.
      s.ctx->timers.after(3000, [sp] { gameOver(*sp); });
      app.engine.vibrate();
      break;
    }
    case RunState::Complete:
      app.engine.audio.stop();
      payCompleteReward(s);
      showLevelCompletePanel(s);
      break;
  }
  return true;
}

}  // namespace skarvel::flight
