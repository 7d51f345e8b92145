#pragma once
#include <memory>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_set.h"
#include "flight/backdrop.h"
#include "flight/colour_chooser.h"
#include "flight/crash_gameover.h"
#include "flight/far_layer.h"
#include "flight/gauges.h"
#include "flight/hud.h"
#include "flight/jet.h"
#include "flight/kills_levels.h"
#include "flight/mothership.h"
#include "flight/obstacles.h"
#include "flight/pickups.h"
#include "flight/run.h"
#include "flight/shield.h"
#include "flight/squadron.h"
#include "flight/weapons.h"
#include "flight/world_entry.h"

namespace skarvel {
class App;
}

namespace skarvel::flight {

// The intro and the buttons that start, pause and leave the run.
struct Controls {
  std::shared_ptr<eng::Image> goButton, pauseButton, menuButton;
  std::shared_ptr<eng::Image> introPicture, pausedOverlay;
  std::shared_ptr<eng::Text> introText;
  // The keys' one-line legend under the intro text, only where the player has a keyboard.
  std::shared_ptr<eng::Text> keyLegend;
};

// One flight scene: the mechanics, each with its own state, for exactly the scene's life. The mechanics'
// functions take the whole scene, because they act on one another (a pickup arms the gun, a kill counts);
// the run's state and what each state shows and freezes belong to `run` alone. Handlers point into it by
// raw pointer.
struct FlightScene {
  App* app = nullptr;
  eng::SceneContext* ctx = nullptr;
  const WorldEntry* entry = nullptr;

  // The view: the scene group, then the explosion and the chooser's panel above it.
  eng::GroupPtr root;
  eng::GroupPtr group;
  // The one explosion of the scene, reused by every blast.
  std::shared_ptr<eng::Sprite> explosion;
  // How far the UFOs and pickups drift left each frame.
  double objectSpeed = 5;
  // The checks of every frame, from construction on, before the first GO too.
  eng::FrameHandler mainCheck;
  // Intro, flying, paused, crashed or complete: GO, pause, a crash and level complete go through it.
  Run run;

  Controls controls;
  Backdrop backdrop;
  // Only in worlds whose entry names them; empty otherwise.
  FarLayer farLayer;
  Obstacles obstacles;
  Jet jet;
  Squadron squadron;
  Weapons weapons;
  Pickups pickups;
  Shield shield;
  Fuel fuel;
  Hud hud;
  Kills kills;
  Mothership mothership;
  Crash crash;
  ColourChooser chooser;

  // The scene handlers that flying runs and every other state of the run stops, in their order.
  std::vector<eng::FrameHandler> sceneHandlers() const;

  FlightScene() = default;
  FlightScene(const FlightScene&) = delete;
  FlightScene& operator=(const FlightScene&) = delete;
};

// Builds the whole flight scene for a world and returns its group. The scene context keeps the state, where
// `ctx.kept<FlightScene>()` finds it.
eng::GroupPtr buildFlightScene(App& app, eng::SceneContext& ctx, const WorldEntry& entry);

// Takes the scene handlers, mainCheck with them, out of the frame set.
void stopFrameHandlers(FlightScene& s);
// Reuses the scene's one explosion: rewinds it, scales it, places it, shows it and plays it.
void startExplosion(FlightScene& s, double x, double y, double scale);
void playMusic(FlightScene& s);

}  // namespace skarvel::flight
