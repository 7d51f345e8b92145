#include "app/app.h"
#include "app/desktop_controls.h"
#include "engine/runtime/engine.h"
#include "flight/flight_scene.h"
#include "settings/checked.h"

namespace skarvel::flight {

namespace {

std::shared_ptr<eng::Image> imageAt(const std::string& file, double x, double y) {
  auto img = eng::newImage(file);
  img->setPosition(x, y);
  return img;
}

// Settings are read once, at construction; later changes are not seen by this run.
void readSettings(FlightScene& s) {
  // Each through the checked reads: whatever the file holds, the values stay ones the scene can use.
  using settings::readInt, settings::readNumber;
  const auto& rec = s.app->settings();
  s.objectSpeed = readNumber(rec, "objectSpeed");
  s.backdrop.sceneSpeed = s.entry->fixedSceneSpeed.value_or(readNumber(rec, "sceneSpeed"));
  s.jet.sheet = s.app->pictureSetting("Jet");
  s.weapons.currentRocketImage = s.app->pictureSetting("RocketImage");
  s.kills.startBest = storedBest(s);
  s.backdrop.colorR = readInt(rec, s.entry->colorKeyR);
  s.backdrop.colorG = readInt(rec, s.entry->colorKeyG);
  s.backdrop.colorB = readInt(rec, s.entry->colorKeyB);
  s.jet.heaviness = readNumber(rec, "JetHeaviness");
  s.jet.scale = readNumber(rec, "JetScale");
  s.fuel.tickMs = readNumber(rec, "FuelTime");
  s.shield.tickMs = readNumber(rec, "ShieldTime");
}

// The checks of every frame, in a fixed order: level complete comes before the milestone, so a count of
// exactly 1000 pays both.
void mainCheckPass(FlightScene& s) {
  detachCrashFromHiddenUfos(s);
  levelCompleteCheck(s);
  boundWarningCheck(s);
  s.shield.followJet(*s.jet.sprite);
  rotationClamp(s);
  fuelCheck(s);
  s.shield.check();
  egtNeedleCheck(s);
  placeHealthBar(s);
  milestoneCheck(s);
}

// GO, pause and menu act at the first touch event that reaches them, whatever its phase (a finger may slide
// onto them), and give no press feedback.
void onTouchDown(eng::DisplayObject& b, std::function<void()> act) {
  b.setTouchHandler([act = std::move(act)](const eng::TouchEvent&) { act(); });
}

void makeControls(FlightScene& s) {
  Controls& c = s.controls;
  c.goButton = imageAt("go.png", 740, 420);
  c.goButton->control = "control.go";
  c.pauseButton = eng::newImage("pause.png");
  c.pauseButton->control = "control.pause";
  c.pauseButton->setPosition(740, c.pauseButton->height() / 2);
  c.pauseButton->hide();
  c.menuButton = eng::newImage("menu_btn.png");
  c.menuButton->control = "control.menu";
  c.menuButton->setAnchor(0, 0.5);
  c.menuButton->setPosition(0, 420);
}

void makeIntro(FlightScene& s) {
  Controls& c = s.controls;
  c.introPicture = imageAt("intro.png", 400, 240);
  c.introText = eng::newText(introTextFor(s.kills.levelTarget, s.kills.levelNumber), 400, 240, "Antonio", 35);
  c.keyLegend = makeKeyLegend(s.app->engine.keyboard, kFlightKeyLegend, 284);
  c.pausedOverlay = eng::newImageRect("paused.png", 800, 480);
  c.pausedOverlay->setPosition(400, 240);
  c.pausedOverlay->hide();
}

void attachControls(FlightScene& s) {
  FlightScene* sp = &s;
  onTouchDown(*s.controls.goButton, [sp] { sp->run.enter(*sp, RunState::Flying); });
  onTouchDown(*s.controls.pauseButton, [sp] { sp->run.enter(*sp, RunState::Paused); });
  // Unseen, a flight would crash: it pauses as its pause button would; only a flight can pause.
  s.ctx->onBackground = [sp] { sp->run.enter(*sp, RunState::Paused); };
  // A phone's screen stays on while the jet flies.
  s.ctx->keepsScreenOn = [sp] { return sp->run.state() == RunState::Flying; };
  App* ap = s.app;
  onTouchDown(*s.controls.menuButton, [sp, ap] {
    stopFrameHandlers(*sp);
    ap->engine.scenes.gotoScene("speed");
  });
}

// Bottom first. The pickups go in by their layers, between the shield ball, the fuel icon and the
// mothership.
void stack(FlightScene& s) {
  auto& g = *s.group;
  auto put = [&g](const eng::ObjectPtr& o) {
    if (o) g.insert(o);
  };
  auto putPickups = [&](PickupLayer layer) {
    for (auto& p : s.pickups.items)
      if (p.kind->layer == layer) put(p.image);
  };
  put(s.backdrop.ceiling);
  put(s.backdrop.floor);
  put(s.backdrop.colourFill);
  put(s.chooser.button);
  auto putFarLayer = [&](bool above) {
    if (s.entry->farLayerAbove != above) return;
    put(s.farLayer.tile1);
    put(s.farLayer.tile2);
  };
  auto putObstacles = [&](ObstacleLayer layer) {
    if (s.entry->obstacleLayer != layer) return;
    for (auto& o : s.obstacles.items) put(o.image);
  };
  putFarLayer(false);
  put(s.backdrop.tile1);
  put(s.backdrop.tile2);
  putFarLayer(true);
  put(s.jet.boundStrip);
  putObstacles(ObstacleLayer::UnderJet);
  put(s.jet.sprite);
  for (auto& u : s.squadron.ufos) put(u.sprite);
  putPickups(PickupLayer::UnderShieldBall);
  put(s.shield.ball);
  putPickups(PickupLayer::OverShieldBall);
  put(s.fuel.icon);
  put(s.mothership.image);
  put(s.mothership.healthBar);
  putObstacles(ObstacleLayer::OverMothership);
  putPickups(PickupLayer::OverMothership);
  put(s.shield.bar);
  put(s.fuel.bar);
  put(s.fuel.warning);
  put(s.jet.egtDial);
  put(s.jet.egtNeedle);
  put(s.hud.coinIcon);
  put(s.hud.coinNumber);
  put(s.kills.bestScoreLine);
  put(s.hud.rocketIcon);
  put(s.hud.rocketNumber);
  put(s.controls.introPicture);
  put(s.controls.introText);
  put(s.controls.keyLegend);
  put(s.jet.arrow);
  put(s.controls.pausedOverlay);
  put(s.jet.flyButton);
  put(s.controls.pauseButton);
  put(s.controls.goButton);
  put(s.weapons.gunButton);
  put(s.controls.menuButton);
}

}  // namespace

// The fixed order: the mothership, the two tiles (and the far layer's, where there is one), the three UFOs,
// the pickups in table order, the obstacles where there are any, and mainCheck last, so its checks see every
// move of the frame.
std::vector<eng::FrameHandler> FlightScene::sceneHandlers() const {
  std::vector<eng::FrameHandler> out = {mothership.step, backdrop.tile1Step, backdrop.tile2Step};
  if (farLayer.tile1Step) out.insert(out.end(), {farLayer.tile1Step, farLayer.tile2Step});
  for (const Ufo& u : squadron.ufos) out.push_back(u.step);
  for (const PickupInFlight& p : pickups.items) out.push_back(p.step);
  for (const Obstacle& o : obstacles.items) out.push_back(o.step);
  out.push_back(mainCheck);
  return out;
}

void stopFrameHandlers(FlightScene& s) {
  for (auto& h : s.sceneHandlers()) s.ctx->frames.remove(h);
}

void startExplosion(FlightScene& s, double x, double y, double scale) {
  auto& e = *s.explosion;
  e.setSequence("explosions");
  e.setScale(scale);
  e.setPosition(x, y);
  e.show();
  e.play();
}

void playMusic(FlightScene& s) {
  if (!s.app->settings().isTrue("musicOn")) return;
  s.app->engine.audio.play(s.app->sounds.backgroundMusic, {.channel = 1, .loops = -1, .fadeInMs = 5000});
}

// The order of construction is the order of the random draws (the rate prompt's roll, then each UFO's
// first wave) and of the handlers on shared bodies, so it stays as it is.
eng::GroupPtr buildFlightScene(App& app, eng::SceneContext& ctx, const WorldEntry& entry) {
  FlightScene& s = ctx.keep<FlightScene>();
  s.app = &app;
  s.ctx = &ctx;
  s.entry = &entry;
  FlightScene* sp = &s;

  // Its own physics world (gravity down the screen), and multitouch for fly and gun together.
  s.root = eng::newGroup();
  s.group = eng::newGroup();
  ctx.physics();
  app.engine.input.setMultitouch(true);

  // The colour keys are read before the fill is made.
  readSettings(s);
  makeColourFill(s);
  app.zintraLib().Show_TOP_Ads();
  computeLevelBracket(s);

  // Counters, buttons, gauges and the other fixed objects.
  makeCounters(s);
  makeBestScoreLine(s);
  makeFlyButton(s);
  makeControls(s);
  makeGunButton(s);
  makeStrips(s);
  makeIntro(s);
  makeBoundStrip(s);
  makeShieldBall(s);
  makeShieldBar(s);
  makeFuelGauge(s);
  makeArrowAndEgt(s);
  s.explosion = eng::newSprite("explosion.png", 120, 120, {{"explosions", 1, 10, 2000, 1}});
  s.explosion->hide();
  makeMothership(s);

  rollRatePrompt(s);
  makeColourChooser(s);

  // The moving parts and their contact handlers; the crash handler needs every body it goes on.
  makeFarLayer(s);
  makeLevelLayer(s);
  makeJet(s);
  makeSquadron(s);
  makePickups(s);
  makeObstacles(s);
  attachGunHandler(s);
  attachJetFilter(s);
  attachMothershipContacts(s);
  attachCrashHandler(s);
  attachObstacleCrash(s);
  loadGameOverPictures(s);

  s.mainCheck = eng::makeFrameHandler("mainCheck", [sp] { mainCheckPass(*sp); });
  ctx.frames.add(s.mainCheck);
  // The step's contacts with coins, pickups and strips push the ball, and while paused nothing else holds
  // it up; it goes back onto the jet before every frame is drawn.
  ctx.physics().afterEachStep([sp] { sp->shield.followJet(*sp->jet.sprite); });

  // Both gauges keep their beat from construction; they only count while the jet flies.
  startFuelTimer(s);
  startShieldTimer(s);

  attachControls(s);
  s.run.begin(s);

  stack(s);
  s.root->insert(s.group);
  s.root->insert(s.explosion);
  return s.root;
}

}  // namespace skarvel::flight
