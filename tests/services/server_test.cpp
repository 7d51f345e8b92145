// The game against a real leaderboard server on loopback: signing in, a game over's score, the board view,
// and a server that is gone and comes back.
#include <algorithm>
#include <chrono>
#include <thread>

#include "board_view.h"
#include "server_process.h"
#include "services/zintra/http.h"
#include "services/zintra/online_leaderboard.h"
#include "test_dir.h"

namespace skarvel::test {
namespace {

using Wall = std::chrono::steady_clock;

// Runs frames until the condition holds or ten seconds of wall time have passed: the server answers in
// real time while the game's clock is virtual.
template <class F>
bool framesUntil(Harness& h, F done) {
  auto end = Wall::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Wall::now() > end) return false;
    h.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool said(Harness& h, const std::string& line, size_t times = 1) {
  return size_t(std::count(h.console.begin(), h.console.end(), line)) >= times;
}

// One request straight to the server, waited for: to seed the board with other players.
services::HttpResponse call(services::HttpClient& http, services::HttpRequest req) {
  services::HttpResponse out;
  bool done = false;
  http.send(std::move(req), [&](const services::HttpResponse& r) { out = r, done = true; });
  for (int i = 0; i < 1000 && !done; ++i) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return out;
}

// Other players with their scores on the game's board.
void seedPlayers(const std::string& server, const std::vector<int>& scores) {
  auto http = services::makeHttpClient();
  for (int s : scores) {
    auto p = call(*http, {"POST", server + "/v1/players", "{}", ""});
    ASSERT_EQ(p.status, 201) << p.body;
    std::string token = nlohmann::json::parse(p.body)["token"];
    auto r = call(*http,
                  {"POST", server + "/v1/boards/yourid/scores", nlohmann::json{{"score", s}}.dump(), token});
    ASSERT_EQ(r.status, 200) << r.body;
  }
}

// From the world's intro to the game-over panel: GO, and the jet falls to the floor.
void playToGameOver(Harness& h) {
  h.frames(5);
  ASSERT_TRUE(h.tapImage("go.png"));
  ASSERT_TRUE(framesUntil(h, [&] { return said(h, "add score to leaderboard"); }));
}

class AgainstTheServer : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = freshTestDir("skarvel-lb");
    std::filesystem::create_directories(root_ / "docs");
    server_ = std::make_unique<ServerProcess>(root_ / "server");
    ASSERT_TRUE(server_->start()) << server_->log();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  std::unique_ptr<Harness> game(const std::string& scene, const std::string& server) {
    return std::make_unique<Harness>(HarnessOptions{.startScene = scene,
                                                    .settingsFile = recordWith({{"HighScoreWorldOne", 37}}),
                                                    .dataDir = root_ / "docs",
                                                    .leaderboardServer = server});
  }
  std::filesystem::path root_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(AgainstTheServer, AGameOverReachesTheBoardWithThePlayersRankOutsideTheTop) {
  seedPlayers(server_->url(), {900, 850, 800, 750, 700, 650, 600, 550, 500, 20});
  auto h = game("world_1", server_->url());
  ASSERT_TRUE(framesUntil(*h, [&] { return said(*h, "User logged in google game services"); }));
  playToGameOver(*h);
  ASSERT_TRUE(framesUntil(*h, [&] { return said(*h, "Score was posted"); })) << server_->log();

  // The game-over menu button leads to the world screen, whose leaderboard button opens the board.
  ASSERT_TRUE(h->tapImage("menu_level_btn.png"));
  h->frames(2);
  ASSERT_EQ(h->scene(), "terrain");
  ASSERT_TRUE(h->tapImage("leaderboard_btn.png"));
  ASSERT_TRUE(boardOpen(*h));
  ASSERT_TRUE(framesUntil(*h, [&] { return !boardRows(*h).empty(); }));
  auto rows = boardRows(*h);
  EXPECT_EQ(rows.front(), (ShownRow{"1", rows.front().handle, "900", false}));
  auto me = std::find_if(rows.begin(), rows.end(), [](auto& r) { return r.me; });
  ASSERT_NE(me, rows.end());
  EXPECT_EQ(me->rank, "10");
  EXPECT_EQ(me->score, "37");
  EXPECT_EQ(boardStatus(*h), "ALL-TIME BEST  -  YOU ARE " + me->handle);
  // The one below the player is listed under it.
  ASSERT_NE(me + 1, rows.end());
  EXPECT_EQ((me + 1)->score, "20");
}

TEST_F(AgainstTheServer, WithTheServerGoneTheGamePlaysOnAndTheScoreGoesAtTheNextStart) {
  int port = server_->port();
  {
    auto h = game("world_1", server_->url());
    ASSERT_TRUE(framesUntil(*h, [&] { return said(*h, "User logged in google game services"); }));
    server_->stop();
    playToGameOver(*h);
    ASSERT_TRUE(framesUntil(
        *h, [&] { return said(*h, "The leaderboard cannot be reached; the score is sent later"); }));
    EXPECT_FALSE(said(*h, "Score was posted"));
    // The game goes on: the panel's buttons work, and the board says it is offline.
    ASSERT_TRUE(h->tapImage("menu_level_btn.png"));
    h->frames(2);
    EXPECT_EQ(h->scene(), "terrain");
    ASSERT_TRUE(h->tapImage("leaderboard_btn.png"));
    ASSERT_TRUE(framesUntil(*h, [&] { return boardStatus(*h).rfind("OFFLINE", 0) == 0; }));
    EXPECT_EQ(boardRows(*h).front(), (ShownRow{"", "WORLD 1", "37", false}));
  }
  ASSERT_TRUE(std::filesystem::exists(root_ / "docs" / services::kQueueFile));

  ASSERT_TRUE(server_->start(port)) << server_->log();
  auto h = game("menu", server_->url());
  ASSERT_TRUE(framesUntil(*h, [&] { return said(*h, "Score was posted"); })) << server_->log();
  EXPECT_FALSE(std::filesystem::exists(root_ / "docs" / services::kQueueFile));
  ASSERT_TRUE(h->tapImage("leaderboard_btn.png"));
  ASSERT_TRUE(framesUntil(*h, [&] { return !boardRows(*h).empty(); }));
  EXPECT_EQ(boardRows(*h).front(), (ShownRow{"1", boardRows(*h).front().handle, "37", true}));
}

}  // namespace
}  // namespace skarvel::test
