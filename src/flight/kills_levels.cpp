#include "flight/kills_levels.h"

#include <cmath>

#include "app/app.h"
#include "engine/host/engine.h"

namespace skarvel::flight {

namespace {
std::shared_ptr<eng::Text> scoreText(const FlightScene& s, const std::string& text, double x, double y,
                                     double size) {
  return s.entry->embossedScoreText ? eng::newEmbossedText(text, x, y, "Antonio", size)
                                    : eng::newText(text, x, y, "Antonio", size);
}

void placeBestScoreLine(FlightScene& s) {
  s.bestScoreLine->setAnchor(0, 0.5);
  s.bestScoreLine->setPosition(5, 20);
}

void payBonus(FlightScene& s) {
  auto& rec = s.app->settings();
  rec.set("Coin", rec.numberOr("Coin", 0) + s.entry->milestoneBonus);
  s.app->save();
}
}  // namespace

LevelBracket levelBracketFor(int best) {
  for (int k = 1; k <= 40; ++k)
    if (best < 25 * k) return {25 * k, k};
  return {};
}

int storedBest(const FlightScene& s) {
  return int(std::floor(s.app->settings().numberOr(s.entry->highScoreKey, 0)));
}

void computeLevelBracket(FlightScene& s) {
  LevelBracket b = levelBracketFor(storedBest(s));
  s.levelTarget = b.target;
  s.levelNumber = b.level;
}

std::string introTextFor(int target, int level) {
  return "Destroy ( " + std::to_string(target) + " ) UFOs to complete level ( " + std::to_string(level) +
         " )";
}

std::string bestScoreText(int count, int target, int level) {
  std::string t = "Best Score - ";
  t += "(";
  t += std::to_string(count);
  t += " / ";
  t += std::to_string(target);
  t += ") ";
  t += "-";
  t += " (";
  t += "Level ";
  t += std::to_string(level);
  t += ")";
  return t;
}

void makeBestScoreLine(FlightScene& s) {
  s.bestScoreLine = scoreText(s, bestScoreText(s.startBest, s.levelTarget, s.levelNumber), 5, 20, 25);
  placeBestScoreLine(s);
}

void addKill(FlightScene& s) {
  ++s.killCount;
  s.bestScoreLine->setText(bestScoreText(s.killCount, s.levelTarget, s.levelNumber));
  placeBestScoreLine(s);
  if (s.killCount > s.startBest) {
    s.app->settings().set(s.entry->highScoreKey, s.killCount);
    s.app->save();
  }
  // The line keeps the bracket from before this kill; the next kill shows the new one.
  computeLevelBracket(s);
}

void payCompleteReward(FlightScene& s) { payBonus(s); }

void levelCompleteCheck(FlightScene& s) {
  if (s.killCount < FlightScene::killsToComplete || !s.levelCompleteArmed) return;
  s.ctx->frames.remove(s.mainCheck);
  stopFrameHandlers(s);
  s.app->engine.audio.stop();
  s.levelCompleteArmed = false;
  payCompleteReward(s);

  if (eng::Body* b = s.jet->body()) b->setType(eng::BodyType::Static);
  s.flyButton->hide();
  s.pauseButton->hide();
  if (s.gunButton) s.gunButton->hide();
  s.canThrust = false;
  if (s.shieldBall) s.shieldBall->hide();
  s.arrow->hide();

  s.levelCompletePanel = eng::newImage("level_complete.png");
  s.levelCompletePanel->setPosition(400, 240);
  s.nextButton = eng::newImage("next_level_btn.png");
  s.nextButton->setPosition(510, 290);
  s.levelReplayButton = eng::newImage("replay_level_btn.png");
  s.levelReplayButton->setPosition(290, 290);
  s.group->insert(s.levelCompletePanel);
  s.group->insert(s.nextButton);
  s.group->insert(s.levelReplayButton);

  App* app = s.app;
  auto button = [app](eng::Image* b, std::string target) {
    b->setTouchHandler([app, b, target](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Began) {
        b->setScale(0.9);
      } else if (e.phase == eng::TouchPhase::Ended) {
        b->setScale(1);
        app->engine.scenes.gotoScene(target);
      }
    });
  };
  button(s.nextButton.get(), "terrain");
  button(s.levelReplayButton.get(), "please_wait");
}

void milestoneCheck(FlightScene& s) {
  bool milestone = s.killCount >= 25 && s.killCount <= 25 * 40 && s.killCount % 25 == 0;
  if (!milestone) return;
  s.lelComText = "Level " + std::to_string(s.killCount / 25) + " Complete";
  if (storedBest(s) > s.killCount) return;

  // One past the milestone, so the next pass finds none.
  ++s.killCount;
  payBonus(s);

  auto caption = scoreText(s, s.lelComText, 400, 240, 50);
  s.group->insert(caption);
  s.ctx->tweens.to(caption, {.xScale = 1.5, .yScale = 1.5}, 1000);
  auto bonus = scoreText(s, "+ " + std::to_string(s.entry->milestoneBonus), 400, 240, 50);
  bonus->hide();
  s.group->insert(bonus);
  s.milestoneCaption = caption;
  s.bonusText = bonus;

  // Weak: a later milestone may replace the members while these timers still wait.
  FlightScene* sp = &s;
  std::weak_ptr<eng::Text> cap = caption, bon = bonus;
  s.ctx->timers.after(2000, [sp, cap, bon] {
    if (auto c = cap.lock()) c->removeSelf();
    if (auto b = bon.lock()) {
      b->show();
      sp->ctx->tweens.to(b, {.xScale = 1.5, .yScale = 1.5}, 1000);
    }
  });
  s.ctx->timers.after(4000, [bon] {
    if (auto b = bon.lock()) b->removeSelf();
  });
}

}  // namespace skarvel::flight
