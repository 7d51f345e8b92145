#include "flight/crash_gameover.h"

#include "app/app.h"
#include "app/config.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/host/engine.h"

namespace skarvel::flight {

namespace {
constexpr std::string_view kIos = "iPhone OS";

// Press feedback by scale; acts on release.
void pressButton(eng::Image* b, double rest, double pressed, std::function<void()> act) {
  b->setTouchHandler([b, rest, pressed, act = std::move(act)](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      b->setScale(pressed);
    } else if (e.phase == eng::TouchPhase::Ended) {
      b->setScale(rest);
      act();
    }
  });
}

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
  int roll = eng::randomRange(1, 5);
  if (roll != 5 || !s.app->settings().isFalse("RateAppInAppStore")) return;
  App* app = s.app;
  app->engine.dialogs.showAlert(s.entry->ratePromptTitle, s.entry->ratePromptMessage,
                                {"No, Thanks", "Rate It Now"}, [app](const eng::AlertEvent& e) {
                                  if (e.action != "clicked" || e.index != 2) return;
                                  app->engine.dialogs.showRatePopup(std::string(config::kRateStoreId),
                                                                    {"google", "samsung", "amazon", "nook"});
                                  app->settings().set("RateAppInAppStore", true);
                                  app->save();
                                });
}

void attachCrashHandler(FlightScene& s) {
  FlightScene* sp = &s;
  s.crashHandler = eng::makeCollision([sp](const eng::CollisionEvent& e) {
    if (e.phase != eng::CollisionPhase::Began) return;
    if (!e.other || e.other->myName != "jet" || sp->jetCollided) return;
    sp->jetCollided = true;
    if (eng::Body* b = sp->jet->body()) b->setType(eng::BodyType::Static);
    sp->canThrust = false;
    crashSequence(*sp);
  });
  for (auto& u : s.ufos)
    if (u.sprite && u.sprite->body()) u.sprite->body()->addCollision(s.crashHandler);
  s.floor->body()->addCollision(s.crashHandler);
  // The ship has no body before its first entry; it takes the handler when it gets one.
  if (s.mothership && s.mothership->body()) s.mothership->body()->addCollision(s.crashHandler);
}

void crashSequence(FlightScene& s) {
  stopFrameHandlers(s);
  startExplosion(s, s.jet->x(), s.jet->y(), 3);
  eng::DisplayObject* gone[] = {s.jet.get(),          s.pauseButton.get(), s.gunButton.get(),
                                s.flyButton.get(),    s.shieldBall.get(),  s.arrow.get(),
                                s.noFuelWarning.get()};
  for (eng::DisplayObject* o : gone)
    if (o) o->hide();
  s.app->playEffect(s.app->sounds.bombOneSound);
  FlightScene* sp = &s;
  s.ctx->timers.after(3000, [sp] { gameOver(*sp); });
  s.app->engine.vibrate();
}

void gameOver(FlightScene& s) {
  if (s.app->engine.platformName() == kIos) makeScorePicture(s);
  stopFrameHandlers(s);
  s.app->engine.audio.stop();
  if (s.shieldBall) s.shieldBall->hide();

  s.gameOverMenuButton = placed("menu_level_btn.png", 60, 375, 0.8);
  s.gameOverReplayButton = placed("replay_level_btn.png", 740, 375, 0.8);
  s.gameOverPanel = placed("game_over_bg.png", 400, 240);
  s.group->insert(s.gameOverMenuButton);
  s.group->insert(s.gameOverReplayButton);
  s.group->insert(s.gameOverPanel);
  showSharePanel(s);
  s.app->zintraLib().addScoreToLeaderboard(double(s.startBest));

  App* app = s.app;
  pressButton(s.gameOverMenuButton.get(), 0.8, 0.85, [app] { app->engine.scenes.gotoScene("terrain"); });
  pressButton(s.gameOverReplayButton.get(), 0.8, 0.85,
              [app] { app->engine.scenes.gotoScene("please_wait"); });
}

void makeScorePicture(FlightScene& s) {
  auto level = eng::newText("Level " + std::to_string(s.levelNumber), 400, 80, "Antonio", 125);
  level->setAlpha(0.75);
  auto promo = eng::newImageRect("tweet_promo.png", 800, 480);
  promo->setPosition(400, 240);
  auto intro = placed("intro.png", 400, 240);
  auto title = eng::newText(s.entry->scorePictureTitle, 400, 240, "Antonio", 65);
  for (eng::ObjectPtr o :
       {eng::ObjectPtr(level), eng::ObjectPtr(promo), eng::ObjectPtr(intro), eng::ObjectPtr(title)})
    s.group->insert(o);
  s.app->engine.captureObject(*s.group, "score.png");
  for (eng::ObjectPtr o :
       {eng::ObjectPtr(level), eng::ObjectPtr(promo), eng::ObjectPtr(intro), eng::ObjectPtr(title)})
    o->removeSelf();
}

void showSharePanel(FlightScene& s) {
  s.facebookIcon = placed("facebook_icon.png", 250, 330, 0.7);
  s.tweetIcon = placed("twitter_icon.png", 400, 330, 0.7);
  s.googleIcon = placed("google_icon.png", 550, 330, 0.7);
  s.group->insert(s.facebookIcon);
  s.group->insert(s.tweetIcon);
  s.group->insert(s.googleIcon);

  FlightScene* sp = &s;
  App* app = s.app;
  auto openAndPay = [sp, app](const std::string* url) {
    return [sp, app, url] {
      app->engine.openUrl(*url);
      shareReward(*sp);
    };
  };
  pressButton(s.facebookIcon.get(), 0.7, 0.8, openAndPay(&app->links.facebookURL));
  pressButton(s.googleIcon.get(), 0.7, 0.8, openAndPay(&app->links.googlePlusURL));
  if (app->engine.platformName() == kIos) {
    pressButton(s.tweetIcon.get(), 0.7, 0.8, [sp, app] {
      app->engine.dialogs.showComposer(shareMessage(sp->levelNumber), {app->links.twitterURL},
                                       (app->engine.documentsDir() / "score.png").string(),
                                       [sp](const std::string& result) {
                                         if (result != "cancelled") shareReward(*sp);
                                       });
    });
  } else {
    pressButton(s.tweetIcon.get(), 0.7, 0.8, openAndPay(&app->links.twitterURLtwo));
  }
}

void shareReward(FlightScene& s) {
  auto& rec = s.app->settings();
  rec.set("Coin", rec.numberOr("Coin", 0) + 1000);
  s.app->save();
  eng::consoleLine("The User is rewarded with 1000+ coins");
}

}  // namespace skarvel::flight
