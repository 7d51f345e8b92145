// The online provider against a scripted network: every answer the server can give, sign-in and the token,
// the queue of scores, backoff and the view's states.
#include "services/zintra/online_leaderboard.h"

#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <fstream>

#include "board_view.h"
#include "engine/core/console.h"
#include "services/zintra/zintra.h"

namespace skarvel::test {
namespace {

using services::HttpClient;
using services::HttpDone;
using services::HttpRequest;
using services::HttpResponse;
using services::OnlineLeaderboard;

// Nothing is contacted here: ScriptedNet only queues requests, so the address matters just as the
// prefix of the URLs the tests compare.
constexpr const char* kServer = "http://127.0.0.1:9";
constexpr const char* kToken = "s3cret-t0ken-of-the-player";

// Requests wait here until the test answers them; answers reach the game at its next poll.
class ScriptedNet : public HttpClient {
 public:
  struct Sent {
    HttpRequest request;
    HttpDone done;
  };
  // Both queues belong to Net, not to the client, so the test can still reach them after the game
  // that owned the client is gone.
  std::deque<Sent>* sent;
  std::vector<std::pair<HttpDone, HttpResponse>>* ready;
  ScriptedNet(std::deque<Sent>* s, std::vector<std::pair<HttpDone, HttpResponse>>* r) : sent(s), ready(r) {}
  void send(HttpRequest request, HttpDone done) override {
    sent->push_back({std::move(request), std::move(done)});
  }
  void poll() override {
    // The batch is taken out before any callback runs, so a callback may cause new answers to be
    // queued without disturbing this loop; those wait for the next poll.
    auto now = std::move(*ready);
    ready->clear();
    for (auto& [fn, r] : now) fn(r);
  }
  // Counts requests without an answer as well as answers not yet delivered by poll.
  int outstanding() const override { return int(sent->size() + ready->size()); }
};

struct Net {
  std::deque<ScriptedNet::Sent> sent;
  std::vector<std::pair<HttpDone, HttpResponse>> ready;
  // A restarted game gets a new client over the same two queues, so whatever is left in them
  // carries over to it.
  std::unique_ptr<HttpClient> client() { return std::make_unique<ScriptedNet>(&sent, &ready); }

  // Answers the oldest request still open.
  HttpRequest answer(int status, const nlohmann::json& body = nlohmann::json::object(),
                     double retryAfter = -1) {
    // EXPECT_FALSE records the failure but does not leave the function, so the check after it
    // keeps front() off an empty deque.
    EXPECT_FALSE(sent.empty());
    if (sent.empty()) return {};
    auto s = std::move(sent.front());
    sent.pop_front();
    // The callback is not run here, which is why the tests step frames after each answer before
    // looking at its effect. The tests use status 0 for a server that cannot be reached.
    ready.push_back({std::move(s.done), HttpResponse{status, body.dump(), retryAfter, ""}});
    return s.request;
  }
};

nlohmann::json player(const char* handle = "Pilot 7F3A", const char* token = kToken) {
  return {{"id", "p-1"}, {"handle", handle}, {"token", token}};
}

class Online : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs side by side apart, and the counter keeps the tests of one
    // run apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("skarvel-online-" + std::to_string(::getpid()) + "-" + std::to_string(++n_));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // lb_ points into the provider that the game owns, so it is cleared first; the game then goes
    // before its directory is removed.
    lb_ = nullptr;
    h_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A game whose leaderboard is the online provider over the scripted network.
  void start(nlohmann::json changes = nlohmann::json::object()) {
    // The old game is destroyed before the new one is built on the same dir_ and net_. A second
    // call in a test is therefore a restart that finds the files the first game left.
    lb_ = nullptr;
    h_.reset();
    // World one's best is 21 unless the test gives its own; the offline view's first row relies on
    // that number.
    changes["HighScoreWorldOne"] = changes.value("HighScoreWorldOne", 21);
    h_ = std::make_unique<Harness>(HarnessOptions{
        .startScene = "menu",
        .settingsFile = recordWith(changes),
        .dataDir = dir_,
        .games = [this](eng::Engine& e, services::LocalBests bests) {
          // The raw pointer is taken before ownership is handed over, and is good until h_ is
          // reset.
          auto p = std::make_unique<OnlineLeaderboard>(e, kServer, net_.client(), std::move(bests));
          lb_ = p.get();
          return p;
        }});
  }
  std::vector<std::string> console(const std::string& prefix = "") {
    std::vector<std::string> out;
    // rfind from position 0 matches only at the start of the line, and an empty prefix matches
    // every line. Lines about ADS are left out.
    for (auto& l : h_->console)
      if (l.rfind(prefix, 0) == 0 && l.find("ADS") == std::string::npos) out.push_back(l);
    return out;
  }
  // Needs a directory without a usable player file: a game that finds its token sends no sign-in
  // request, and answer would then have nothing to take.
  void signIn() {
    start();
    h_->frames(2);
    auto r = net_.answer(201, player());
    EXPECT_EQ(r.url, std::string(kServer) + "/v1/players");
    h_->frames(2);
  }
  // Gives null when there is no file and a discarded value when the file does not parse, so
  // is_null() means the file is absent, not broken.
  nlohmann::json queueFile() {
    std::ifstream in(dir_ / services::kQueueFile);
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
  }

  static inline int n_ = 0;
  std::filesystem::path dir_;
  Net net_;
  std::unique_ptr<Harness> h_;
  OnlineLeaderboard* lb_ = nullptr;
};

TEST_F(Online, SignsInOnceAndKeepsTheTokenToItselfAndItsServer) {
  signIn();
  EXPECT_EQ(console("User"), (std::vector<std::string>{"User logged in google game services"}));
  EXPECT_EQ(lb_->handle(), "Pilot 7F3A");
  struct stat st {};
  ASSERT_EQ(::stat((dir_ / services::kPlayerFile).c_str(), &st), 0);
  // The mask drops the file type bits; what remains must be read and write for the owner and
  // nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Not in the platform log, not on the console.
  EXPECT_EQ(h_->dump().dump().find(kToken), std::string::npos);
  for (auto& l : h_->console) EXPECT_EQ(l.find(kToken), std::string::npos) << l;

  // The next start signs in with the kept token: no new player, and the score carries it.
  start();
  h_->frames(3);
  EXPECT_TRUE(net_.sent.empty());
  // The console belongs to the new Harness, so this one line comes from the second start.
  EXPECT_EQ(console("User").size(), 1u);
  h_->app().zintraLib().addScoreToLeaderboard(21);
  ASSERT_EQ(net_.sent.size(), 1u);
  EXPECT_EQ(net_.sent.front().request.bearer, kToken);
  EXPECT_EQ(net_.sent.front().request.url, std::string(kServer) + "/v1/boards/yourid/scores");
  EXPECT_EQ(nlohmann::json::parse(net_.sent.front().request.body), (nlohmann::json{{"score", 21}}));
}

TEST_F(Online, ATokenOfAnotherServerIsNeverSent) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // start() reads it.
  std::ofstream(dir_ / services::kPlayerFile) << nlohmann::json{
      {"server", "https://elsewhere.example"}, {"id", "x"}, {"handle", "H"}, {"token", kToken}};
  start();
  h_->frames(2);
  ASSERT_EQ(net_.sent.size(), 1u);
  EXPECT_EQ(net_.sent.front().request.url, std::string(kServer) + "/v1/players");
  EXPECT_TRUE(net_.sent.front().request.bearer.empty());
}

// What each answer to a score does: posted, dropped, or kept and sent again later.
TEST_F(Online, EveryAnswerToAScore) {
  struct Row {
    int status;
    double retryAfter;
    std::vector<std::string> lines;  // console lines once answered
    bool kept;                       // still queued, on disk too
    double againAfterMs;             // sent again no sooner than this (0: not again)
  };
  const Row rows[] = {
      {200, -1, {"Score was posted"}, false, 0},
      {400, -1, {"The leaderboard refused the score 21; it is dropped", "Score was posted"}, false, 0},
      {500, -1, {}, true, 800},
      {0, -1, {"The leaderboard cannot be reached; the score is sent later"}, true, 800},
      {429, 5, {}, true, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.status);
    // dir_ lasts for all rows, so the previous row's files must go or signIn would find a kept
    // token and send no request.
    std::filesystem::remove(dir_ / services::kQueueFile);
    std::filesystem::remove(dir_ / services::kPlayerFile);
    signIn();
    size_t before = h_->console.size();
    h_->app().zintraLib().addScoreToLeaderboard(21);
    // The score is on disk before any answer has come, so closing the game at this point would not
    // lose it.
    EXPECT_EQ(queueFile()["scores"], (nlohmann::json{{{"board", "yourid"}, {"score", 21}}}));
    net_.answer(row.status, {{"board", "yourid"}, {"best", 21}, {"rank", 1}}, row.retryAfter);
    h_->frames(2);
    // The + 1 skips the first line written after the count was taken. For the 500 and 429 rows,
    // whose lines are empty, the console must have grown by exactly that one line.
    std::vector<std::string> said(h_->console.begin() + long(before) + 1, h_->console.end());
    EXPECT_EQ(said, row.lines);
    EXPECT_EQ(lb_->queued().size(), row.kept ? 1u : 0u);
    EXPECT_EQ(!queueFile().is_null(), row.kept);
    if (row.againAfterMs > 0) {
      // Brackets the retry: with 800 ms nothing may go out in the first 720 ms, and the request
      // must be there after a further 580 ms, 1300 ms in all. With 5000 ms the two points are 4500
      // and 7600 ms.
      h_->waitMs(row.againAfterMs * 0.9);
      EXPECT_TRUE(net_.sent.empty());
      h_->waitMs(row.againAfterMs * 0.6 + 100);
      ASSERT_EQ(net_.sent.size(), 1u);
      net_.answer(200);
      h_->frames(2);
      EXPECT_EQ(h_->console.back(), "Score was posted");
      EXPECT_TRUE(queueFile().is_null());
    }
    // Holds for the dropped and posted rows too, and leaves no open request that the next row's
    // signIn would answer by mistake.
    EXPECT_TRUE(net_.sent.empty());
  }
}

TEST_F(Online, ATokenTheServerForgotSignsInAnewAndSendsAgain) {
  signIn();
  h_->app().zintraLib().addScoreToLeaderboard(21);
  net_.answer(401, {{"error", "unknown token"}});
  h_->frames(2);
  // The 401 alone makes the game ask for a new player; the score stays queued meanwhile and goes
  // out with the new token, without another call from the test.
  auto r = net_.answer(201, player("Pilot 0001", "new-token"));
  EXPECT_EQ(r.url, std::string(kServer) + "/v1/players");
  h_->frames(2);
  ASSERT_EQ(net_.sent.size(), 1u);
  EXPECT_EQ(net_.sent.front().request.bearer, "new-token");
  net_.answer(200);
  h_->frames(2);
  EXPECT_EQ(h_->console.back(), "Score was posted");
  EXPECT_EQ(lb_->handle(), "Pilot 0001");
}

// Offline, every game over's score waits; at the next start the highest of them goes out once and says so.
TEST_F(Online, ScoresWaitAcrossStartsAndGoOutOnce) {
  signIn();
  // 5 is sent at once, while 9 and 7 arrive with that request still open. The queue holds one
  // score for the board, so 9 replaces 5 and 7 changes nothing.
  for (double s : {5, 9, 7}) h_->app().zintraLib().addScoreToLeaderboard(s);
  net_.answer(0);  // the first went out before the others came; nothing answers
  h_->frames(2);
  EXPECT_EQ(lb_->queued(), (std::map<std::string, double>{{"yourid", 9}}));
  start();  // the game was closed; the next start
  h_->frames(3);
  ASSERT_EQ(net_.sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(net_.sent.front().request.body), (nlohmann::json{{"score", 9}}));
  net_.answer(200);
  h_->frames(2);
  EXPECT_EQ(console("Score"), (std::vector<std::string>{"Score was posted"}));
  EXPECT_TRUE(queueFile().is_null());
}

TEST_F(Online, AQueueFileThatIsNoQueueIsSaidAndLosesNothingElse) {
  // The JSON is cut off on purpose so that parsing fails. Sign-in must still work, and the next
  // score must write a readable file over it.
  std::ofstream(dir_ / services::kQueueFile) << "{\"scores\": 12";
  signIn();
  EXPECT_EQ(console("Leaderboard queue"),
            (std::vector<std::string>{"Leaderboard queue file unreadable; starting it afresh"}));
  h_->app().zintraLib().addScoreToLeaderboard(3);
  EXPECT_EQ(queueFile()["scores"][0]["score"], 3);
}

TEST_F(Online, TheViewLoadsThenShowsTheTopAndThePlayerOutsideIt) {
  signIn();
  h_->tapImage("leaderboard_btn.png");
  ASSERT_TRUE(boardOpen(*h_));
  EXPECT_TRUE(h_->text("LOADING..."));
  // A copy, since answer() below takes the request out of the queue.
  auto r = net_.sent.front().request;
  EXPECT_EQ(r.url, std::string(kServer) + "/v1/boards/yourid?top=8");
  EXPECT_EQ(r.bearer, kToken);
  nlohmann::json top = nlohmann::json::array();
  for (int i = 1; i <= 8; ++i)
    top.push_back(
        {{"rank", i}, {"handle", "Pilot 000" + std::to_string(i)}, {"score", 1000 - i}, {"me", false}});
  nlohmann::json around = nlohmann::json::array();
  // Ranks 10 to 14 surround the player at 12, whose score 100 - 12 = 88 agrees with the "me" entry
  // of the answer.
  for (int i = 10; i <= 14; ++i)
    around.push_back({{"rank", i},
                      {"handle", i == 12 ? "Pilot 7F3A" : "P" + std::to_string(i)},
                      {"score", 100 - i},
                      {"me", i == 12}});
  net_.answer(200, {{"board", "yourid"},
                    {"top", top},
                    {"me", {{"rank", 12}, {"handle", "Pilot 7F3A"}, {"score", 88}}},
                    {"around", around}});
  h_->frames(2);
  auto rows = boardRows(*h_);
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[0], (ShownRow{"1", "Pilot 0001", "999", false}));
  // The answer names the player both in "me" and in "around", yet just one row may be highlighted.
  int mine = 0;
  for (auto& row : rows) mine += row.me;
  EXPECT_EQ(mine, 1);
  auto me = std::find_if(rows.begin(), rows.end(), [](auto& x) { return x.me; });
  EXPECT_EQ(*me, (ShownRow{"12", "Pilot 7F3A", "88", true}));
  EXPECT_EQ(boardStatus(*h_), "ALL-TIME BEST  -  YOU ARE Pilot 7F3A");
}

TEST_F(Online, TheViewOfflineShowsTheLocalBests) {
  signIn();
  h_->tapImage("leaderboard_btn.png");
  net_.answer(0);
  h_->frames(2);
  EXPECT_EQ(boardStatus(*h_).rfind("OFFLINE", 0), 0u);
  EXPECT_EQ(boardRows(*h_).front(), (ShownRow{"", "WORLD 1", "21", false}));
}

TEST(ServerAddress, OnlyHttpsLeavesThisMachine) {
  struct Row {
    const char* given;
    const char* used;  // null: refused
  };
  const Row rows[] = {
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
      {"http://localhost:1", "http://localhost:1"},
      {"http://[::1]:5/lb", "http://[::1]:5/lb"},
      {"  https://scores.example.org/skarvel/  \n", "https://scores.example.org/skarvel"},
      {"http://scores.example.org", nullptr},
      {"http://127.0.0.1.example.org", nullptr},
      {"http://user:pw@127.0.0.1", nullptr},
      {"ftp://127.0.0.1", nullptr},
      {"https://", nullptr},
      {"https://a b", nullptr},
      {"", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    std::string why;
    auto got = services::checkServerAddress(row.given, why);
    if (row.used) {
      // On an unexpected refusal the reason takes the address's place, so the failure message
      // shows why.
      EXPECT_EQ(got.value_or("refused: " + why), row.used);
    } else {
      EXPECT_FALSE(got) << *got;
      EXPECT_FALSE(why.empty());
    }
  }
}

}  // namespace
}  // namespace skarvel::test
