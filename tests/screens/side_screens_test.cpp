/*
 * Checks the get-coins, watch-video and About screens. On the get-coins screen a tap on a reward
 * opens an alert; accepting opens the publisher's page and pays the coins once, guarded by a flag
 * in the settings record. The tests read the result from the settings file, the log of opened
 * pages and the console. The other two screens are checked for their texts and their way back, and
 * About also for credits that do not react to taps.
 */
#include <gtest/gtest.h>

#include "app/config.h"
#include "fixtures.h"

namespace skarvel::test {
namespace {

using eng::TouchPhase;

// One reward: the alert it raises, the page it opens, the flag that marks it as paid, the coins,
// and the console line printed on payment.
struct Reward {
  const char* image;
  const char* title;
  const char* message;
  const char* yes;
  std::string_view page;
  const char* flag;
  int coins;
  const char* line;
};

const Reward kRewards[] = {
    {"gold_facebook.png", "Like Us", "Reward is 20,000 coins.", "Like Us Now", config::kPublisherFacebook,
     "FacebookLike", 20000, "facebook liked"},
    {"gold_twitter.png", "Follow Us", "Reward is 15,000 coins.", "Follow Us Now", config::kPublisherTwitter,
     "TwitterLike", 15000, "twitter followed"},
    {"gold_google.png", "Follow Us", "Reward is 10,000 coins.", "Follow Us Now", config::kPublisherGooglePlus,
     "GoogleLike", 10000, "google followed"},
};

// Counts lines equal to the whole text, not lines that merely contain it.
int count(const std::vector<std::string>& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

TEST(GetCoins, EachRewardIsPaidOnceAndSavedBeforeTheAnswerReturns) {
  for (auto& r : kRewards) {
    SCOPED_TRACE(r.flag);
    auto h = openAt("buy_gold");
    EXPECT_DOUBLE_EQ(scaleOf(*h, r.image), 0.8);
    eng::Vec2 c = h->image(r.image)->screenCentre();
    h->touch(TouchPhase::Began, c.x, c.y);
    EXPECT_DOUBLE_EQ(scaleOf(*h, r.image), 0.9);
    h->touch(TouchPhase::Ended, c.x, c.y);
    EXPECT_DOUBLE_EQ(scaleOf(*h, r.image), 0.8);
    EXPECT_EQ(h->alert()["title"], r.title);
    EXPECT_EQ(h->alert()["message"], r.message);
    EXPECT_EQ(h->alert()["buttons"], (nlohmann::json{r.yes, "No, Thanks"}));

    h->answerAlert(1);
    // No frame has run since the answer: the file already holds the reward.
    auto file = h->fileSettings();
    // The fresh record holds 1000 coins, so the first reward makes 21000.
    EXPECT_EQ(file["Coin"], 1000 + r.coins);
    EXPECT_EQ(file[r.flag], true);
    EXPECT_EQ(h->engine().log.urls, std::vector<std::string>{std::string(r.page)});
    EXPECT_EQ(count(h->console, r.line), 1);
    EXPECT_TRUE(h->text("1000")) << "the counter keeps the balance it was built with";

    // A second acceptance opens the page again, hence two logged pages, but the flag is now true:
    // no coins and no second console line.
    h->tapImage(r.image);
    h->answerAlert(1);
    EXPECT_EQ(h->engine().log.urls.size(), 2u);
    EXPECT_EQ(h->fileSettings()["Coin"], 1000 + r.coins);
    EXPECT_EQ(count(h->console, r.line), 1);

    // The menu builds a new counter, which shows the paid balance that the old one did not.
    h->tapControl("control.back");
    EXPECT_EQ(h->scene(), "menu");
    EXPECT_TRUE(h->text(std::to_string(1000 + r.coins)));
  }
}

// The reward already flagged pays nothing and does not hold up the others: 1000 + 10000 + 20000
// makes 31000, while all three pages are opened.
TEST(GetCoins, RewardsAreIndependent) {
  auto h = openAt("buy_gold", {{"TwitterLike", true}});
  for (const char* id : {"control.reward.google", "control.reward.twitter", "control.reward.facebook"}) {
    h->tapControl(id);
    h->answerAlert(1);
  }
  auto file = h->fileSettings();
  EXPECT_EQ(file["Coin"], 1000 + 10000 + 20000);
  EXPECT_EQ(file["FacebookLike"], true);
  EXPECT_EQ(file["GoogleLike"], true);
  EXPECT_EQ(h->engine().log.urls.size(), 3u);
}

// The second button and closing the alert without an answer are both refusals: no page, no coins,
// no flag.
TEST(GetCoins, DecliningOrClosingChangesNothing) {
  auto h = openAt("buy_gold");
  auto before = h->fileSettings();
  h->tapControl("control.reward.twitter");
  h->answerAlert(2);
  h->tapControl("control.reward.facebook");
  h->engine().dialogs.dismissAlert();
  EXPECT_EQ(h->fileSettings(), before);
  EXPECT_TRUE(h->engine().log.urls.empty());
}

// A missing flag is not the same as false. Payment needs a stored false, so with the key gone the
// page opens but the record stays as it was.
TEST(GetCoins, FlagThatIsNotFalsePaysNothing) {
  auto record = recordWith();
  record.erase("GoogleLike");
  // Built directly, because openAt adds its changes to a full record and could not leave a key
  // out.
  Harness h({.startScene = "buy_gold", .settingsFile = record});
  h.tapControl("control.reward.google");
  h.answerAlert(1);
  EXPECT_EQ(h.engine().log.urls.size(), 1u);
  EXPECT_EQ(h.fileSettings(), record);
}

TEST(WatchVideo, IsAFrameWithAWayBack) {
  auto h = openAt("watch_video");
  EXPECT_TRUE(h->text("WATCH VIDEO"));
  h->tapControl("control.back");
  EXPECT_EQ(h->scene(), "buy_gold");
}

TEST(About, ShowsThePublisherAndCreditsThatDoNothing) {
  auto h = openAt("more");
  auto* publisher = h->text("Skarvel developers");
  ASSERT_TRUE(publisher);
  EXPECT_TRUE(publisher->embossed());
  EXPECT_EQ(publisher->fontSize(), 50);
  EXPECT_DOUBLE_EQ(publisher->screenCentre().x, 400);
  EXPECT_DOUBLE_EQ(publisher->screenCentre().y, 120);
  for (const char* heading : {"Some Graphics", "Jet Graphics", "Sound By", "Music By"}) {
    auto* t = h->text(heading);
    ASSERT_TRUE(t) << heading;
    EXPECT_EQ(t->fontSize(), 25);
  }
  auto before = h->fileSettings();
  for (auto* o : h->all()) {
    if (o->kind() != eng::Kind::Text) continue;
    auto* t = static_cast<eng::Text*>(o);
    // The credits are picked out by their fill colour, and each gets a tap at its centre. None may
    // open a page, change the scene or touch the record.
    if (t->fill.r == 0 && t->fill.g == 100 && t->fill.b == 225) {
      eng::Vec2 c = t->screenCentre();
      h->tap(c.x, c.y);
    }
  }
  EXPECT_EQ(h->scene(), "more");
  EXPECT_TRUE(h->engine().log.urls.empty());
  EXPECT_EQ(h->fileSettings(), before);
  h->tapControl("control.back");
  EXPECT_EQ(h->scene(), "menu");
}

}  // namespace
}  // namespace skarvel::test
