#include <map>

#include "app/app.h"
#include "engine/host/engine.h"
#include "flight/backdrop.h"
#include "flight/colour_chooser.h"
#include "flight/crash_gameover.h"
#include "flight/flight_scene.h"
#include "flight/gauges.h"
#include "flight/jet.h"
#include "flight/kills_levels.h"
#include "flight/mothership.h"
#include "flight/pickups.h"
#include "flight/squadron.h"
#include "flight/weapons.h"

namespace skarvel::flight {

namespace {

std::map<const eng::SceneContext*, FlightScene*>& running() {
  static std::map<const eng::SceneContext*, FlightScene*> m;
  return m;
}

std::shared_ptr<eng::Image> imageAt(const std::string& file, double x, double y) {
  auto img = eng::newImage(file);
  img->setPosition(x, y);
  return img;
}

void readSettings(FlightScene& s) {
  const auto& rec = s.app->settings();
  s.objectSpeed = rec.quantityOr("objectSpeed", 5);
  s.sceneSpeed = s.entry->fixedSceneSpeed.value_or(rec.quantityOr("sceneSpeed", 10));
  s.jetSheet = rec.stringOr("Jet", "jet1.png");
  s.rocketImageSetting = rec.stringOr("RocketImage", "rocket_one.png");
  s.currentRocketImage = s.rocketImageSetting;
  s.startBest = storedBest(s);
  s.colorR = int(rec.numberOr(s.entry->colorKeyR, 66));
  s.colorG = int(rec.numberOr(s.entry->colorKeyG, 139));
  s.colorB = int(rec.numberOr(s.entry->colorKeyB, 181));
  s.jetHeaviness = rec.quantityOr("JetHeaviness", 26);
  s.jetScale = rec.quantityOr("JetScale", 1);
  s.fuelTime = rec.quantityOr("FuelTime", 150);
  s.shieldTime = rec.quantityOr("ShieldTime", 150);
}

void mainCheckPass(FlightScene& s) {
  detachCrashFromHiddenUfos(s);
  levelCompleteCheck(s);
  boundWarningCheck(s);
  shieldBallFollowsJet(s);
  rotationClamp(s);
  fuelCheck(s);
  shieldCheck(s);
  egtNeedleCheck(s);
  placeHealthBar(s);
  milestoneCheck(s);
}

void go(FlightScene& s) {
  s.menuButton->hide();
  s.goButton->hide();
  s.flyButton->show();
  s.pauseButton->show();
  s.introPicture->hide();
  s.introText->hide();
  if (s.gunButton) s.gunButton->show();
  if (s.chooserButton) s.chooserButton->hide();

  for (auto& h : s.sceneHandlers()) s.ctx->frames.add(h);

  if (eng::Body* b = s.jet->body()) b->setType(eng::BodyType::Dynamic);
  s.jet->play();
  s.pausedOverlay->hide();

  playMusic(s);
  if (s.app->settings().isTrue("musicOn")) s.app->engine.audio.resume(1);
  s.paused = false;
}

void pause(FlightScene& s) {
  stopFrameHandlers(s);
  if (eng::Body* b = s.jet->body()) b->setType(eng::BodyType::Static);
  s.flyButton->hide();
  s.pauseButton->hide();
  s.menuButton->show();
  s.goButton->show();
  if (s.gunButton) s.gunButton->hide();
  s.pausedOverlay->show();
  if (s.app->settings().isTrue("musicOn")) s.app->engine.audio.pause(1);
  s.paused = true;
}

// GO, pause and menu act at the first touch event that reaches them, whatever its phase (a finger may slide
// onto them), and give no press feedback.
void onTouchDown(eng::DisplayObject& b, std::function<void()> act) {
  b.setTouchHandler([act = std::move(act)](const eng::TouchEvent&) { act(); });
}

void stack(FlightScene& s) {
  auto& g = *s.group;
  auto put = [&g](const eng::ObjectPtr& o) {
    if (o) g.insert(o);
  };
  put(s.ceiling);
  put(s.floor);
  put(s.colourFill);
  put(s.chooserButton);
  put(s.tile1);
  put(s.tile2);
  put(s.boundStrip);
  put(s.jet);
  for (auto& u : s.ufos) put(u.sprite);
  put(s.rocketPack);
  put(s.shieldPickup);
  put(s.shieldBall);
  put(s.fuelGallon);
  put(s.fuelIcon);
  put(s.mothership);
  put(s.healthBar);
  for (auto& c : s.coins) put(c);
  put(s.shieldBar);
  put(s.fuelBar);
  put(s.noFuelWarning);
  put(s.egtDial);
  put(s.egtNeedle);
  put(s.coinIcon);
  put(s.coinNumber);
  put(s.bestScoreLine);
  put(s.rocketIcon);
  put(s.rocketNumber);
  put(s.introPicture);
  put(s.introText);
  put(s.arrow);
  put(s.pausedOverlay);
  put(s.flyButton);
  put(s.pauseButton);
  put(s.goButton);
  put(s.gunButton);
  put(s.menuButton);
}

}  // namespace

FlightScene::~FlightScene() { running().erase(ctx); }

FlightScene* flightSceneOf(const eng::SceneContext* ctx) {
  auto it = running().find(ctx);
  return it == running().end() ? nullptr : it->second;
}

std::vector<eng::FrameHandler> FlightScene::sceneHandlers() const {
  return {mothershipStep, tile1Step,      tile2Step,        ufos[0].step,   ufos[1].step,
          ufos[2].step,   rocketPackStep, shieldPickupStep, fuelGallonStep, coinSteps[0],
          coinSteps[1],   coinSteps[2],   mainCheck};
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

eng::GroupPtr buildFlightScene(App& app, eng::SceneContext& ctx, const WorldEntry& entry) {
  FlightScene& s = ctx.keep<FlightScene>();
  s.app = &app;
  s.ctx = &ctx;
  s.entry = &entry;
  running()[&ctx] = &s;
  FlightScene* sp = &s;

  // 1. Group, physics world (its own gravity, down the screen), multitouch for fly and gun together.
  s.root = eng::newGroup();
  s.group = eng::newGroup();
  ctx.physics();
  app.engine.input.setMultitouch(true);

  // 2. Colour fill and the top banner. The colour keys are read here already.
  readSettings(s);
  makeColourFill(s);
  app.zintraLib().Show_TOP_Ads();

  // 3. Scene state and the level bracket.
  computeLevelBracket(s);

  // 4. Counters and fixed objects.
  makeCounters(s);
  makeBestScoreLine(s);
  makeFlyButton(s);
  s.goButton = imageAt("go.png", 740, 420);
  s.pauseButton = eng::newImage("pause.png");
  s.pauseButton->setPosition(740, s.pauseButton->height() / 2);
  s.pauseButton->hide();
  s.menuButton = eng::newImage("menu_btn.png");
  s.menuButton->setAnchor(0, 0.5);
  s.menuButton->setPosition(0, 420);
  makeGunButton(s);
  makeStrips(s);
  s.introPicture = imageAt("intro.png", 400, 240);
  s.introText = eng::newText(introTextFor(s.levelTarget, s.levelNumber), 400, 240, "Antonio", 35);
  s.pausedOverlay = eng::newImageRect("paused.png", 800, 480);
  s.pausedOverlay->setPosition(400, 240);
  s.pausedOverlay->hide();
  makeBoundStrip(s);
  makeShieldBall(s);
  makeGauges(s);
  makeArrowAndEgt(s);
  s.explosion = eng::newSprite("explosion.png", 120, 120, {{"explosions", 1, 10, 2000, 1}});
  s.explosion->hide();
  makeMothership(s);

  // 5. Perhaps ask for a rating.
  rollRatePrompt(s);

  // 6. Colour chooser button.
  makeColourChooser(s);

  // 7. Level layer, jet, UFOs, pickups, gun, contact handlers, crash handler.
  makeLevelLayer(s);
  makeJet(s);
  makeSquadron(s);
  makePickups(s);
  attachGunHandler(s);
  attachJetFilter(s);
  attachMothershipContacts(s);
  attachCrashHandler(s);

  // 8. mainCheck runs from now on, before the first GO too.
  s.mainCheck = eng::makeFrameHandler("mainCheck", [sp] { mainCheckPass(*sp); });
  ctx.frames.add(s.mainCheck);

  // 9. Gauge timers.
  startGaugeTimers(s);

  // 10. Coin payers, then GO, pause and menu.
  attachCoinPayers(s);
  onTouchDown(*s.goButton, [sp] { go(*sp); });
  onTouchDown(*s.pauseButton, [sp] { pause(*sp); });
  App* ap = &app;
  onTouchDown(*s.menuButton, [sp, ap] {
    stopFrameHandlers(*sp);
    ap->engine.scenes.gotoScene("speed");
  });

  // 11. Stacking, bottom first; the explosion above the whole scene group.
  stack(s);
  s.root->insert(s.group);
  s.root->insert(s.explosion);
  return s.root;
}

}  // namespace skarvel::flight
