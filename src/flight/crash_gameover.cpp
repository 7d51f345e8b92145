/*
 * Ends a run: the jet's contact with a UFO, the floor or the mothership enters the Crashed state,
 * and gameOver later puts up the menu, replay and share buttons. loadGameOverPictures fetches
 * their pictures ahead of time. On iPhone OS gameOver first captures score.png, which the tweet
 * composer then attaches; elsewhere the tweet icon opens a link. The contact and share handlers
 * hold a raw pointer to the scene, so it must outlive them.
 */
#include "flight/crash_gameover.h"

#include "app/app.h"
#include "app/config.h"
#include "app/desktop_controls.h"
#include "app/wallet.h"
#include "engine/assets/assets.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/runtime/engine.h"
#include "engine/widgets/button.h"
#include "flight/body_kind.h"
#include "flight/flight_scene.h"

namespace skarvel::flight {

namespace {
// Three places test for this name and must agree: the preloading, the capture in gameOver and the
// composer in showSharePanel, which attaches the file that the capture writes.
constexpr std::string_view kIos = "iPhone OS";

std::shared_ptr<eng::Image> placed(const std::string& file, double x, double y, double scale = 1) {
  auto img = eng::newImage(file);
  img->setScale(scale);
  img->setPosition(x, y);
  return img;
}
}  // namespace

std::string shareMessage(int levelNumber) {
  return "I reached Level " + std::to_string(levelNumber) + " in this FUN,CHALLENGING & ADDICTIVE GAME.";
}

void rollRatePrompt(FlightScene& s) {
  // Drawn before the settings are looked at, so a random number is used up even when the player
  // has already rated.
  int roll = eng::randomRange(1, 5);
  if (roll != 5 || !s.app->settings().isFalse("RateAppInAppStore")) return;
  // The alert's callback captures the App alone, so a late answer needs nothing from the scene.
  App* app = s.app;
  app->engine.dialogs.showAlert(s.entry->ratePromptTitle, s.entry->ratePromptMessage,
                                {"No, Thanks", "Rate It Now"}, "No, Thanks", [app](const eng::AlertEvent& e) {
                                  // Buttons count from 1, so index 2 is "Rate It Now"; "No,
                                  // Thanks" or closing the alert any other way changes nothing.
                                  if (e.action != "clicked" || e.index != 2) return;
                                  app->engine.dialogs.showRatePopup(std::string(config::kRateStoreId),
                                                                    {"google", "samsung", "amazon", "nook"});
                                  // Set on the click itself, whatever the player then does in the
                                  // popup, so later rolls of 5 stay silent.
                                  app->settings().set("RateAppInAppStore", true);
                                  app->save();
                                });
}

void attachCrashHandler(FlightScene& s) {
  FlightScene* sp = &s;
  Crash& c = s.crash;
  c.handler = eng::makeCollision([sp](const eng::CollisionEvent& e) {
    if (e.phase != eng::CollisionPhase::Began) return;
    // Rockets touch UFOs too, and those contacts reach this same listener; only the jet's own
    // contact ends the run.
    if (kindOf(e.other) != BodyKind::Jet) return;
    // Once: a second contact finds the run already crashed.
    sp->run.enter(*sp, RunState::Crashed);
  });
  for (auto& u : s.squadron.ufos)
    if (u.sprite && u.sprite->body()) u.sprite->body()->addCollision(c.handler);
  // Taken without a null test, unlike the UFOs and the ship, so makeStrips must have run before
  // this.
  s.backdrop.floor->body()->addCollision(c.handler);
  // The ship has no body before its first entry; it takes the handler when it gets one.
  eng::Image* ship = s.mothership.image.get();
  if (ship && ship->body()) ship->body()->addCollision(c.handler);
}

void loadGameOverPictures(FlightScene& s) {
  // Decoded now, behind the loading screen, rather than in the frame of the game over.
  auto& assets = eng::Assets::instance();
  for (const char* file : {"menu_level_btn.png", "replay_level_btn.png", "game_over_bg.png",
                           "facebook_icon.png", "twitter_icon.png", "google_icon.png"})
    assets.surface(file);
  if (s.entry->newJetButton) assets.surface("color_newJet.png");
  // What follows serves makeScorePicture alone. The font sizes match the ones it draws with, 125
  // for the level and 65 for the title; change them in both places.
  if (s.app->engine.platformName() != kIos) return;
  assets.surface("tweet_promo.png");
  assets.surface("intro.png");
  assets.font("Antonio", 125);
  assets.font("Antonio", 65);
}

void gameOver(FlightScene& s) {
  // Comes first because the capture takes the whole scene group: any later and the game-over panel
  // and buttons would be in the picture.
  if (s.app->engine.platformName() == kIos) makeScorePicture(s);
  stopFrameHandlers(s);
  s.app->engine.audio.stop();
  if (s.shield.ball) s.shield.ball->hide();

  Crash& c = s.crash;
  c.menuButton = placed("menu_level_btn.png", 60, 375, 0.8);
  c.replayButton = placed("replay_level_btn.png", 740, 375, 0.8);
  c.panel = placed("game_over_bg.png", 400, 240);
  c.menuButton->control = "control.over.menu";
  c.replayButton->control = "control.over.replay";
  s.group->insert(c.menuButton);
  s.group->insert(c.replayButton);
  s.group->insert(c.panel);
  // After the panel is inserted, so that the icons lie above it.
  showSharePanel(s);
  s.app->zintraLib().addScoreToLeaderboard(double(s.kills.startBest));

  App* app = s.app;
  // makePressable sets the rest scale itself, so 0.8 repeats the scale given to placed(). The
  // pressed scale of 0.85 is larger, so these buttons grow under the finger instead of shrinking.
  eng::makePressable(
      *c.menuButton, [app] { app->engine.scenes.gotoScene("terrain"); }, 0.8, 0.85);
  eng::makePressable(
      *c.replayButton, [app] { app->engine.scenes.gotoScene("please_wait"); }, 0.8, 0.85);

  if (s.entry->newJetButton) {
    c.newJetButton = placed("color_newJet.png", 400, 440);
    c.newJetButton->control = "control.over.newJet";
    s.group->insert(c.newJetButton);
    // At the touch-down, with no press look: one change per touch.
    c.newJetButton->setTouchHandler([app](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Began) app->engine.scenes.gotoScene("custom_design");
    });
  }
  // In the panel, below the share icons.
  std::string keys = std::string(kGameOverKeyLegend) + (s.entry->newJetButton ? kNewJetKeyLegend : "");
  if (auto legend = makeKeyLegend(app->engine.keyboard, keys.c_str(), 392)) s.group->insert(legend);
}

void makeScorePicture(FlightScene& s) {
  auto level = eng::newText("Level " + std::to_string(s.kills.levelNumber), 400, 80, "Antonio", 125);
  level->setAlpha(0.75);
  auto promo = eng::newImageRect("tweet_promo.png", 800, 480);
  promo->setPosition(400, 240);
  auto intro = placed("intro.png", 400, 240);
  auto title = eng::newText(s.entry->scorePictureTitle, 400, 240, "Antonio", 65);
  for (eng::ObjectPtr o :
       {eng::ObjectPtr(level), eng::ObjectPtr(promo), eng::ObjectPtr(intro), eng::ObjectPtr(title)})
    s.group->insert(o);
  // The four objects are in the group only for this call and are removed right after it, so the
  // game-over screen does not show them.
  s.app->engine.captureObject(*s.group, "score.png");
  for (eng::ObjectPtr o :
       {eng::ObjectPtr(level), eng::ObjectPtr(promo), eng::ObjectPtr(intro), eng::ObjectPtr(title)})
    o->removeSelf();
}

void showSharePanel(FlightScene& s) {
  Crash& c = s.crash;
  c.facebookIcon = placed("facebook_icon.png", 250, 330, 0.7);
  c.tweetIcon = placed("twitter_icon.png", 400, 330, 0.7);
  c.googleIcon = placed("google_icon.png", 550, 330, 0.7);
  c.facebookIcon->control = "control.over.facebook";
  c.tweetIcon->control = "control.over.twitter";
  c.googleIcon->control = "control.over.google";
  s.group->insert(c.facebookIcon);
  s.group->insert(c.tweetIcon);
  s.group->insert(c.googleIcon);

  FlightScene* sp = &s;
  App* app = s.app;
  // Makes the press action for one link. It keeps a pointer and reads the address at the press, so
  // the string must stay in place as long as the icon does; the ones passed here belong to the
  // App.
  auto openAndPay = [sp, app](const std::string* url) {
    return [sp, app, url] {
      app->engine.openUrl(*url);
      shareReward(*sp);
    };
  };
  eng::makePressable(*c.facebookIcon, openAndPay(&app->links.facebookURL), 0.7, 0.8);
  eng::makePressable(*c.googleIcon, openAndPay(&app->links.googlePlusURL), 0.7, 0.8);
  if (app->engine.platformName() == kIos) {
    eng::makePressable(
        *c.tweetIcon,
        [sp, app] {
          app->engine.dialogs.showComposer(shareMessage(sp->kills.levelNumber), {app->links.twitterURL},
                                           (app->engine.documentsDir() / "score.png").string(),
                                           [sp](const std::string& result) {
                                             // Any result other than "cancelled" earns the reward,
                                             // not just a confirmed send.
                                             if (result != "cancelled") shareReward(*sp);
                                           });
        },
        0.7, 0.8);
  } else {
    eng::makePressable(*c.tweetIcon, openAndPay(&app->links.twitterURLtwo), 0.7, 0.8);
  }
}

void shareReward(FlightScene& s) {
  // All the share icons pay through here, so the amount is the same for each; the console line
  // below repeats it as text and must be changed with it.
  payCoins(s, 1000);
  eng::consoleLine("The User is rewarded with 1000+ coins");
}

}  // namespace skarvel::flight
