/*
 * Checks which calls the gateway ZintraLib makes to the ad network and the game service, and in
 * what order. Two fakes and the console tap write to one log owned by the fixture, and a test
 * compares that log with the expected lines. FakeGames can answer a callback during the call or
 * hold it until answerAll(), which lets a test place the answers before, between or after other
 * steps. take() empties the log, so an expectation covers what happened since the last take().
 */
#include "services/zintra/zintra.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/console.h"

namespace skarvel::services {
namespace {

using Log = std::vector<std::string>;

// Records every call, and console lines, in one log so that their order shows.
struct FakeAds : AdNetwork {
  explicit FakeAds(Log& into) : log(into) {}
  void init(std::string_view adUnitId, AdListener listener) override {
    log.push_back("ads.init " + std::string(adUnitId));
    // The listener is called from inside init(), so its event comes before the provider is set and
    // the banner shown.
    if (listener) listener(AdEvent{"loaded", false});  // ignored by the gateway
  }
  void setCurrentProvider(AdProvider p) override {
    log.push_back(p == AdProvider::AdMob ? "ads.provider admob" : "ads.provider iads");
  }
  void showBanner(double x, double y) override {
    std::ostringstream s;
    s << "ads.show " << x << "," << y;
    log.push_back(s.str());
  }
  void hide() override { log.push_back("ads.hide"); }
  Log& log;
};

// Answers at once, or keeps the answers until answerAll().
struct FakeGames : GameServices {
  FakeGames(Log& into, bool atOnce) : log(into), answerAtOnce(atOnce) {}
  void init(std::string_view service, ServiceCallback onInit) override {
    // The suffix records whether a callback was passed: google's init is given one, gamecenter's
    // is not.
    log.push_back("games.init " + std::string(service) + (onInit ? " (waits)" : ""));
    reply(std::move(onInit));
  }
  void login(bool userInitiated, ServiceCallback onLogin) override {
    log.push_back(std::string("games.login ") + (userInitiated ? "user" : "silent"));
    reply(std::move(onLogin));
  }
  void showLeaderboards(LeaderboardScope scope, std::string_view id) override {
    log.push_back((scope == LeaderboardScope::AllTime ? "games.show all-time " : "games.show leaderboards ") +
                  std::string(id));
  }
  void setHighScore(std::string_view id, double value, ServiceCallback onPosted) override {
    std::ostringstream s;
    s << "games.setHighScore " << id << " " << value;
    log.push_back(s.str());
    reply(std::move(onPosted));
  }
  void reply(ServiceCallback cb) {
    // An init without a callback, as for gamecenter, has nothing to answer or to keep.
    if (!cb) return;
    if (answerAtOnce) {
      cb(ServiceReply{true, "failed"});  // the outcome must not matter
    } else {
      // The callback is moved into the fake and can outlive the gateway that made it; one test
      // relies on this.
      pending.push_back(std::move(cb));
    }
  }
  // Answers everything asked so far, and what those answers ask in turn.
  void answerAll() {
    while (!pending.empty()) {
      // The batch is taken out first because a callback may ask for something new, which reply()
      // appends to pending; growing the vector during the loop over it would invalidate the
      // iterators. The outer loop then answers the new requests too.
      auto cbs = std::exchange(pending, {});
      for (auto& cb : cbs) cb(ServiceReply{});
    }
  }
  Log& log;
  bool answerAtOnce;
  std::vector<ServiceCallback> pending;
};

// The two boards have different ids, so a score or board call for the wrong platform shows in the
// log.
GameServiceTable distinctTable() {
  return {{"Android", {"google", "droid-board"}}, {"iPhone OS", {"gamecenter", "ios-board"}}};
}

class ZintraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldTap_ = eng::setConsoleTap([this](const std::string& line) { log.push_back("console " + line); });
  }
  // The tap's lambda captures this, so the old tap must be back before the fixture is destroyed.
  void TearDown() override { eng::setConsoleTap(std::move(oldTap_)); }
  Log take() { return std::exchange(log, {}); }

  Log log;
  eng::ConsoleTap oldTap_;
};

// A platform without an entry of its own, such as Linux or the empty string, is treated as
// Android. The platform also decides the sign-in: google gets a login after init has answered,
// gamecenter gets init alone. The score sent is 0, which must go out like any other.
TEST_F(ZintraTest, PlatformChoosesTheServiceAndItsLeaderboard) {
  struct Row {
    const char* platform;
    const char* mappedTo;
    Log onInit;
    const char* scope;
    const char* leaderboard;
  };
  const Log google = {"games.init google (waits)", "games.login user",
                      "console User logged in google game services"};
  const Row rows[] = {
      {"Android", "Android", google, "games.show leaderboards", "droid-board"},
      {"iPhone OS", "iPhone OS", {"games.init gamecenter"}, "games.show all-time", "ios-board"},
      {"Linux", "Android", google, "games.show leaderboards", "droid-board"},
      {"", "Android", google, "games.show leaderboards", "droid-board"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.platform);
    FakeAds ads(log);
    FakeGames games(log, true);
    ZintraLib zintra(row.platform, ads, games);
    EXPECT_EQ(zintra.platform(), row.mappedTo);
    EXPECT_FALSE(zintra.chosenService());

    zintra.init(distinctTable());
    EXPECT_EQ(zintra.gameServices(), distinctTable());
    EXPECT_EQ(take(), row.onInit);

    zintra.showLeaderboard();
    zintra.addScoreToLeaderboard(0);
    EXPECT_EQ(take(),
              (Log{std::string(row.scope) + " " + row.leaderboard, "console add score to leaderboard",
                   std::string("games.setHighScore ") + row.leaderboard + " 0", "console Score was posted"}));
  }
}

// The console line comes before the check for a chosen service, so both score calls leave a line
// although no score is sent. showLeaderboard() leaves nothing at all.
TEST_F(ZintraTest, BeforeInitNothingReachesTheService) {
  FakeAds ads(log);
  FakeGames games(log, true);
  ZintraLib zintra("Android", ads, games);
  zintra.showLeaderboard();
  zintra.addScoreToLeaderboard(12);
  zintra.addScoreToLeaderboard("12");
  EXPECT_EQ(take(), (Log{"console add score to leaderboard", "console add score to leaderboard"}));
}

// answerAll() needs two rounds here. The first answers init and the score, in the order they were
// asked: init's answer asks for a login, then the score's answer prints its line. The second round
// answers that login, so the sign-in line comes last.
TEST_F(ZintraTest, LateAnswersArriveInTheirOwnTime) {
  FakeAds ads(log);
  FakeGames games(log, false);
  ZintraLib zintra("Android", ads, games);
  zintra.init(shippedGameServiceTable());
  EXPECT_EQ(zintra.chosenService(), "google");
  // A score may go out before the sign-in has come back.
  zintra.addScoreToLeaderboard(40);
  EXPECT_EQ(take(), (Log{"games.init google (waits)", "console add score to leaderboard",
                         "games.setHighScore yourid 40"}));
  games.answerAll();
  EXPECT_EQ(take(), (Log{"games.login user", "console Score was posted",
                         "console User logged in google game services"}));
}

// The second table would choose google for the same platform. The log must hold the first init
// alone, and the service must stay gamecenter.
TEST_F(ZintraTest, InitTakesEffectOnce) {
  FakeAds ads(log);
  FakeGames games(log, true);
  ZintraLib zintra("iPhone OS", ads, games);
  zintra.init(distinctTable());
  zintra.init({{"iPhone OS", {"google", "other"}}});
  EXPECT_EQ(zintra.chosenService(), "gamecenter");
  EXPECT_EQ(take(), Log{"games.init gamecenter"});
}

// The fake still holds init's callback when the inner block destroys the gateway. Running it then
// must neither ask for a login nor print a line.
TEST_F(ZintraTest, AnswerAfterTheGatewayIsGoneIsHarmless) {
  FakeAds ads(log);
  FakeGames games(log, false);
  {
    ZintraLib zintra("Android", ads, games);
    zintra.init(shippedGameServiceTable());
  }
  // Drops the init line, so that what remains can come only from the late answer.
  take();
  games.answerAll();
  EXPECT_EQ(take(), Log{});
}

// The whole text must be a number, with blanks around it allowed: " 7 " goes out as 7, while "4x"
// is not cut down to 4. Text that spells no number still leaves the first console line.
TEST_F(ZintraTest, ScoreGivenAsTextIsSentAsTheNumberItSpells) {
  struct Row {
    const char* text;
    const char* sent;  // nullptr: nothing sent
  };
  const Row rows[] = {
      {"42", "42"},     {"12.5", "12.5"}, {" 7 ", "7"},    {"0", "0"},
      {"abc", nullptr}, {"", nullptr},    {"4x", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    FakeAds ads(log);
    FakeGames games(log, true);
    ZintraLib zintra("Android", ads, games);
    zintra.init(distinctTable());
    take();
    zintra.addScoreToLeaderboard(std::string_view(row.text));
    Log expected = {"console add score to leaderboard"};
    if (row.sent) {
      expected.push_back(std::string("games.setHighScore droid-board ") + row.sent);
      expected.push_back("console Score was posted");
    }
    EXPECT_EQ(take(), expected);
  }
}

// Showing a banner repeats init, provider and position even when one was shown just before. Hiding
// goes to both providers in turn, iads first, so admob is the current one again afterwards.
TEST_F(ZintraTest, EveryBannerRequestInitialisesAdMobAgain) {
  FakeAds ads(log);
  FakeGames games(log, true);
  ZintraLib zintra("Android", ads, games);
  // menu, then upgrade_items.
  zintra.Show_BOTTOM_Ads();
  zintra.Show_TOP_Ads();
  EXPECT_EQ(take(), (Log{
                        "console BOTTOM ADS IS SHOWING",
                        "ads.init ca-app-pub-yourid",
                        "ads.provider admob",
                        "ads.show 0,435",
                        "console TOP ADS IS SHOWING",
                        "ads.init ca-app-pub-yourid",
                        "ads.provider admob",
                        "ads.show 0,0",
                    }));

  zintra.Hide_Ads();
  EXPECT_EQ(take(),
            (Log{"console HIDE ADS", "ads.provider iads", "ads.hide", "ads.provider admob", "ads.hide"}));
}

}  // namespace
}  // namespace skarvel::services
