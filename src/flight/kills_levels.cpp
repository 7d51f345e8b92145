/*
 * Counts UFO kills, keeps the stored best up to date and hands out the level and milestone
 * rewards. addKill raises the count, saves it once it passes the best from the start of the run,
 * and derives the next target from the stored value. The per-frame checks then test the same
 * count, levelCompleteCheck against 1000 and milestoneCheck against multiples of 25. startBest and
 * the bracket must be set before makeBestScoreLine, which prints them.
 */
#include "flight/kills_levels.h"

#include <cmath>

#include "app/app.h"
#include "app/desktop_controls.h"
#include "app/wallet.h"
#include "engine/runtime/engine.h"
#include "engine/widgets/button.h"
#include "flight/flight_scene.h"
#include "settings/checked.h"

namespace skarvel::flight {

namespace {
std::shared_ptr<eng::Text> scoreText(const FlightScene& s, const std::string& text, double x, double y,
                                     double size) {
  auto t = s.entry->embossedScoreText ? eng::newEmbossedText(text, x, y, "Antonio", size)
                                      : eng::newText(text, x, y, "Antonio", size);
  outlineOverBackdrop(*t);
  return t;
}

void placeBestScoreLine(FlightScene& s) {
  s.kills.bestScoreLine->setAnchor(0, 0.5);
  s.kills.bestScoreLine->setPosition(5, 20);
}

void payBonus(FlightScene& s) { payCoins(s, s.entry->milestoneBonus); }
}  // namespace

LevelBracket levelBracketFor(int best) {
  // The test is strict, so a best on a boundary moves on: 24 gives target 25 at level 1, and 25
  // gives target 50 at level 2. From 1000 on no k matches, and the struct's defaults are returned.
  for (int k = 1; k <= 40; ++k)
    if (best < 25 * k) return {25 * k, k};
  return {};
}

int storedBest(const FlightScene& s) { return settings::readInt(s.app->settings(), s.entry->highScoreKey); }

void computeLevelBracket(FlightScene& s) {
  LevelBracket b = levelBracketFor(storedBest(s));
  s.kills.levelTarget = b.target;
  s.kills.levelNumber = b.level;
}

std::string introTextFor(int target, int level) {
  return "Destroy ( " + std::to_string(target) + " ) UFOs to complete level ( " + std::to_string(level) +
         " )";
}

std::string bestScoreText(int count, int target, int level) {
  return "Best Score - (" + std::to_string(count) + " / " + std::to_string(target) + ") - (Level " +
         std::to_string(level) + ")";
}

void makeBestScoreLine(FlightScene& s) {
  Kills& k = s.kills;
  k.bestScoreLine = scoreText(s, bestScoreText(k.startBest, k.levelTarget, k.levelNumber), 5, 20, 25);
  placeBestScoreLine(s);
}

void addKill(FlightScene& s) {
  Kills& k = s.kills;
  ++k.count;
  k.bestScoreLine->setText(bestScoreText(k.count, k.levelTarget, k.levelNumber));
  placeBestScoreLine(s);
  // startBest is not raised here, so after the first new best each further kill is saved as well.
  // A count that only equals it writes nothing.
  if (k.count > k.startBest) {
    s.app->settings().set(s.entry->highScoreKey, k.count);
    s.app->save();
  }
  // The line keeps the bracket from before this kill; the next kill shows the new one.
  computeLevelBracket(s);
}

void levelCompleteCheck(FlightScene& s) {
  if (s.kills.count >= kKillsToComplete) s.run.enter(s, RunState::Complete);
}

void payCompleteReward(FlightScene& s) { payBonus(s); }

void showLevelCompletePanel(FlightScene& s) {
  Kills& k = s.kills;
  k.levelCompletePanel = eng::newImage("level_complete.png");
  k.levelCompletePanel->setPosition(400, 240);
  k.nextButton = eng::newImage("next_level_btn.png");
  k.nextButton->control = "control.complete.next";
  k.nextButton->setPosition(510, 290);
  k.levelReplayButton = eng::newImage("replay_level_btn.png");
  k.levelReplayButton->control = "control.complete.replay";
  k.levelReplayButton->setPosition(290, 290);
  // The scene's other objects were stacked at construction, so these land on top of them, the
  // panel first to stay beneath its buttons.
  s.group->insert(k.levelCompletePanel);
  s.group->insert(k.nextButton);
  s.group->insert(k.levelReplayButton);

  App* app = s.app;
  eng::makePressable(*k.nextButton, [app] { app->engine.scenes.gotoScene("terrain"); });
  eng::makePressable(*k.levelReplayButton, [app] { app->engine.scenes.gotoScene("please_wait"); });
  if (auto legend = makeKeyLegend(app->engine.keyboard, kLevelCompleteKeyLegend, 355))
    s.group->insert(legend);
}

void milestoneCheck(FlightScene& s) {
  Kills& k = s.kills;
  // 0 is a multiple of 25 too; the lower bound keeps a run without kills from passing as level 0.
  bool milestone = k.count >= 25 && k.count <= 25 * 40 && k.count % 25 == 0;
  if (!milestone) return;
  k.milestoneText = "Level " + std::to_string(k.count / 25) + " Complete";
  // addKill has already stored any new best, so at 25 kills a stored 25 still pays, while a stored
  // 30 ends here with only milestoneText updated.
  if (storedBest(s) > k.count) return;

  // One past the milestone, so the next pass finds none.
  ++k.count;
  payBonus(s);

  auto caption = scoreText(s, k.milestoneText, 400, 240, 50);
  s.group->insert(caption);
  s.ctx->tweens.to(caption, {.xScale = 1.5, .yScale = 1.5}, 1000);
  auto bonus = scoreText(s, "+ " + std::to_string(s.entry->milestoneBonus), 400, 240, 50);
  bonus->hide();
  s.group->insert(bonus);
  k.milestoneCaption = caption;
  k.bonusText = bonus;

  // Weak: a later milestone may replace the members while these timers still wait.
  eng::SceneContext* ctx = s.ctx;
  std::weak_ptr<eng::Text> cap = caption, bon = bonus;
  s.ctx->timers.after(2000, [ctx, cap, bon] {
    if (auto c = cap.lock()) c->removeSelf();
    if (auto b = bon.lock()) {
      b->show();
      ctx->tweens.to(b, {.xScale = 1.5, .yScale = 1.5}, 1000);
    }
  });
  // Both delays count from the same moment, so the bonus is on screen from 2000 to 4000 ms,
  // growing during the first half of that.
  s.ctx->timers.after(4000, [bon] {
    if (auto b = bon.lock()) b->removeSelf();
  });
}

}  // namespace skarvel::flight
