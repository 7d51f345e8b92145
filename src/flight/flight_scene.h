#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/frame_set.h"
#include "engine/time/timers.h"
#include "engine/time/tweens.h"
#include "flight/world_entry.h"

namespace skarvel {
class App;
}

namespace skarvel::flight {

// One UFO and its wave.
struct Ufo {
  std::shared_ptr<eng::Sprite> sprite;
  double initY = 100;
  int amp = 20;
  double angle = 1;  // radians
  eng::PreSolveListener preSolve;
  eng::FrameHandler step;
};

// Everything one flight scene holds, for exactly the scene's life. Handlers point into it by raw pointer.
struct FlightScene {
  App* app = nullptr;
  eng::SceneContext* ctx = nullptr;
  const WorldEntry* entry = nullptr;

  // Settings read once, at construction; later changes are not seen by this run.
  double objectSpeed = 5;
  double sceneSpeed = 10;  // already the entry's fixed step where it has one
  std::string jetSheet;
  std::string rocketImageSetting;
  int colorR = 66, colorG = 139, colorB = 181;
  double jetHeaviness = 26;
  double jetScale = 1;
  double fuelTime = 150;
  double shieldTime = 150;

  // Scene state.
  bool canThrust = true;
  int killCount = 0;
  int startBest = 0;
  int levelTarget = 0;
  int levelNumber = 0;
  bool paused = true;
  std::string currentRocketImage;
  int specialRocketsLeft = 0;
  bool levelCompleteArmed = true;
  bool mothershipActive = false;
  int mothershipDirection = 1;  // 1 down, 2 up
  static constexpr int killsToComplete = 1000;
  bool jetCollided = false;
  std::string lelComText;  // latest milestone caption

  // --- frame, backdrop, jet and controls ---
  // The scene's view: the scene group, then the explosion and the chooser's panel above it.
  eng::GroupPtr root;
  eng::GroupPtr group;
  std::shared_ptr<eng::Rect> colourFill;
  std::shared_ptr<eng::Image> tile1, tile2;
  std::shared_ptr<eng::Image> ceiling, floor;
  std::shared_ptr<eng::Image> boundStrip;
  std::shared_ptr<eng::Sprite> jet;
  eng::TweenId jetIntro = 0;
  std::shared_ptr<eng::Image> flyButton, goButton, pauseButton, menuButton;
  std::shared_ptr<eng::Image> introPicture;
  std::shared_ptr<eng::Text> introText;
  std::shared_ptr<eng::Image> pausedOverlay;
  std::shared_ptr<eng::Image> arrow;
  std::shared_ptr<eng::Image> egtDial, egtNeedle;
  std::shared_ptr<eng::Text> bestScoreLine;
  // The one explosion of the scene, above the scene group.
  std::shared_ptr<eng::Sprite> explosion;

  // --- kills and levels, crash and game over ---
  std::shared_ptr<eng::Text> milestoneCaption, bonusText;
  std::shared_ptr<eng::Image> levelCompletePanel, nextButton, levelReplayButton;
  std::shared_ptr<eng::Image> gameOverMenuButton, gameOverReplayButton, gameOverPanel;
  std::shared_ptr<eng::Image> facebookIcon, tweetIcon, googleIcon;
  eng::CollisionListener crashHandler;

  // Per-frame handlers. The thirteen that GO adds and stopFrameHandlers removes, in their order:
  // mothershipStep, tile1Step, tile2Step, ufos[0..2].step, rocketPackStep, shieldPickupStep, fuelGallonStep,
  // coinSteps[0..2], mainCheck.
  eng::FrameHandler tile1Step, tile2Step, mainCheck;
  // The jet's own thrust step, outside the thirteen.
  eng::FrameHandler thrustStep;

  // --- squadron, weapons, gauges, mothership, chooser ---
  std::array<Ufo, 3> ufos;

  // Head-up counters.
  std::shared_ptr<eng::Image> rocketIcon, coinIcon;
  std::shared_ptr<eng::Text> rocketNumber, coinNumber;
  std::shared_ptr<eng::Image> gunButton;
  eng::PreSolveListener jetPreSolve;

  // Pickups and coins ("coin_50.png", "coin_100.png", "coin_500.png").
  std::shared_ptr<eng::Image> rocketPack, shieldPickup, fuelGallon;
  std::array<std::shared_ptr<eng::Image>, 3> coins;
  eng::PreSolveListener rocketPackPreSolve, shieldPickupPreSolve, fuelGallonPreSolve;
  std::array<eng::PreSolveListener, 3> coinPreSolve;
  std::array<eng::CollisionListener, 3> coinPayers;
  eng::FrameHandler rocketPackStep, shieldPickupStep, fuelGallonStep;
  std::array<eng::FrameHandler, 3> coinSteps;

  // Shield ball: shows "e_ball.png" or "e_ball_Red.png".
  std::shared_ptr<eng::Image> shieldBall;
  eng::PreSolveListener shieldBallPreSolve;
  eng::TweenId shieldGrow = 0;
  eng::TweenId coinNumberBounce = 0;

  // Gauges, in whole hundredths (100 = full).
  std::shared_ptr<eng::Image> fuelIcon;
  std::shared_ptr<eng::Rect> fuelBar, shieldBar;
  std::shared_ptr<eng::Sprite> noFuelWarning;
  int fuelHundredths = 100;
  int shieldHundredths = 100;
  eng::TimerId timerFuel = 0, timerShield = 0;

  // Mothership.
  std::shared_ptr<eng::Image> mothership;
  std::shared_ptr<eng::Rect> healthBar;
  int healthHundredths = 100;
  eng::PreSolveListener mothershipPreSolve;
  eng::FrameHandler mothershipStep;

  // Colour chooser: the button is part of the scene group; the open panel goes into root, above it.
  std::shared_ptr<eng::Image> chooserButton;
  eng::GroupPtr chooserPanel;
  std::array<std::shared_ptr<eng::Rect>, 6> swatches;
  std::array<std::array<int, 3>, 6> swatchColours{};
  std::shared_ptr<eng::Image> mixButton;

  // The thirteen handlers in the order GO adds them.
  std::vector<eng::FrameHandler> sceneHandlers() const;

  FlightScene() = default;
  FlightScene(const FlightScene&) = delete;
  FlightScene& operator=(const FlightScene&) = delete;
  ~FlightScene();
};

// Builds the whole flight scene for a world and returns its group.
eng::GroupPtr buildFlightScene(App& app, eng::SceneContext& ctx, const WorldEntry& entry);

// The flight scene a scene context is running, if any (tests and tools look at its state).
FlightScene* flightSceneOf(const eng::SceneContext* ctx);

// Shared by the mechanics.
void stopFrameHandlers(FlightScene& s);
// Reuses the scene's one explosion: rewinds it, scales it, places it, shows it and plays it.
void startExplosion(FlightScene& s, double x, double y, double scale);
void playMusic(FlightScene& s);
// One UFO destroyed.
void addKill(FlightScene& s);

}  // namespace skarvel::flight
