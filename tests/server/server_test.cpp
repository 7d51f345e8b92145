// The leaderboard server end to end: a real process on a free loopback port, over HTTP, on SQLite and on a
// real PostgreSQL.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <regex>

#include "server/store.h"
#include "server_process.h"

using json = nlohmann::json;
using skarvel::testing::PostgresCluster;
using skarvel::testing::ServerProcess;

namespace {

// A rate of 0 turns a limiter off, so tests that send many requests are not answered 429. The
// flood test passes its own flags instead.
const std::vector<std::string> kNoLimits = {"--address-rate", "0", "--token-rate", "0", "--signin-rate", "0"};

// One cluster for every PostgreSQL case of this run, started at the first of them.
PostgresCluster& cluster() {
  // A function-local static is built on the first call, so a run that picks no PostgreSQL case
  // starts no cluster. Its destructor stops the cluster and deletes its folder when the program
  // ends.
  static PostgresCluster c(SKARVEL_POSTGRES_SCRIPT);
  return c;
}

// What a sign-in answers: handle is the name that board rows carry, token goes into the
// Authorization header of later requests.
struct Pilot {
  std::string id, handle, token;
};

// The raw answer to bytes written to the server as they are: for requests a well-behaved client never sends.
std::string rawExchange(int port, const std::string& request) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    // An empty answer becomes status 0 in rawStatus, so a failed connection fails the test instead
    // of passing for a refusal.
    return "";
  }
  // Gives up after 3 seconds without data: recv then returns -1 and ends the loop, even if the
  // server holds the connection open.
  timeval tv{3, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string out;
  char buf[4096];
  ssize_t n;
  // One answer is enough: stop at the end of its headers and the body its length announces.
  while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
    out.append(buf, static_cast<std::size_t>(n));
    // The answer is complete once it holds the headers, the four bytes of the blank line and the
    // announced body. With the separator at offset 100 and a length of 20, that is 124 bytes.
    // Without a Content-Length the loop runs on until the server closes or the timeout strikes.
    auto end = out.find("\r\n\r\n");
    std::smatch m;
    if (end != std::string::npos &&
        std::regex_search(out, m, std::regex("Content-Length: (\\d+)", std::regex::icase)) &&
        out.size() >= end + 4 + std::stoul(m[1])) {
      break;
    }
  }
  ::close(fd);
  return out;
}

// "HTTP/1.1 " has nine characters, so the code is at offsets 9 to 11: "HTTP/1.1 411 Length
// Required" gives 411. An answer that is too short or starts differently gives 0, which equals no
// status a test expects.
int rawStatus(const std::string& answer) {
  return answer.size() > 12 && answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

// The parameter names the store, and SetUp turns it into db_ and env_. Servers made by start and
// the direct look of counts both use that same database, so a test can compare what the server
// answered with what was stored, or start a second server on the data of the first. The static
// helpers speak HTTP and know nothing of the store.
class ServerTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/skarvel-server-test.XXXXXX";
    ASSERT_TRUE(::mkdtemp(tmpl));
    dir_ = tmpl;
    if (GetParam() == "postgres") {
      // For PostgreSQL db_ is a connection URL, for SQLite the path of a file in the temporary
      // folder.
      db_ = cluster().url();
      // The password is needed twice: env_ hands it to the server process, and setenv gives it to
      // this process, where openStore and pqxx connect through libpq, which reads PGPASSWORD.
      env_ = {"PGPASSWORD=" + cluster().password()};
      ::setenv("PGPASSWORD", cluster().password().c_str(), 1);
      // Each case starts from an empty database.
      auto store = skarvel::server::openStore(db_, 1);
      // The store is opened before this so that the tables exist; TRUNCATE on a missing table is
      // an error.
      pqxx::connection c(db_);
      pqxx::work w(c);
      w.exec("TRUNCATE scores, players");
      w.commit();
    } else {
      db_ = dir_ + "/lb.db";
    }
  }
  // Servers are local to the test body, so they have stopped by now. This removes the SQLite file;
  // PostgreSQL rows stay until the next SetUp empties the tables.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The argument replaces kNoLimits as a whole, so a test that passes its own list has to turn off
  // the limiters it does not mean to exercise. The database and the two boards are added to either
  // list.
  std::unique_ptr<ServerProcess> start(std::vector<std::string> args = kNoLimits) {
    args.insert(args.end(), {"--db", db_, "--board", "yourid", "--board", "world-b"});
    return std::make_unique<ServerProcess>(SKARVEL_SERVER_BIN, args, env_);
  }

  // Opens its own connection to the store and bypasses HTTP, so it works while a server runs and
  // after it has stopped.
  skarvel::server::Counts counts() { return skarvel::server::openStore(db_, 1)->counts(); }

  // Throws instead of using ASSERT_TRUE, because the fatal gtest assertions only work in functions
  // that return void.
  static Pilot signIn(httplib::Client& c) {
    auto r = c.Post("/v1/players");
    if (!r || r->status != 201) throw std::runtime_error("sign-in failed");
    auto j = json::parse(r->body);
    return {j["id"], j["handle"], j["token"]};
  }
  static httplib::Headers auth(const Pilot& p) { return {{"Authorization", "Bearer " + p.token}}; }
  // Hands back the result unjudged. It is empty when no HTTP answer came, which the load test uses
  // to notice that the server is going away.
  static httplib::Result submit(httplib::Client& c, const Pilot& p, int score,
                                const std::string& board = "yourid") {
    return c.Post(("/v1/boards/" + board + "/scores").c_str(), auth(p), json{{"score", score}}.dump(),
                  "application/json");
  }
  // A null pilot reads the board without a token. The query is appended as it is, so it must bring
  // its own question mark.
  static json board(httplib::Client& c, const Pilot* p, const std::string& query = "") {
    auto r = c.Get(("/v1/boards/yourid" + query).c_str(), p ? auth(*p) : httplib::Headers{});
    if (!r || r->status != 200) throw std::runtime_error("board read failed");
    return json::parse(r->body);
  }

  std::string dir_, db_;
  std::vector<std::string> env_;
};

TEST_P(ServerTest, SignsInSubmitsKeepsTheHighestAndReads) {
  auto server = start();
  httplib::Client c("127.0.0.1", server->port());
  auto health = c.Get("/v1/health");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(json::parse(health->body), (json{{"ok", true}}));

  Pilot p = signIn(c);
  EXPECT_TRUE(std::regex_match(p.handle, std::regex("Pilot [0-9A-F]{4}"))) << p.handle;
  EXPECT_TRUE(std::regex_match(p.token, std::regex("[0-9a-f]{64}"))) << p.token;
  EXPECT_TRUE(std::regex_match(
      p.id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));

  // The highest stays, whatever order the scores come in; each board keeps its own.
  for (auto [score, best] : {std::pair{500, 500}, {300, 500}, {500, 500}, {0, 500}, {1000, 1000}}) {
    auto r = submit(c, p, score);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json::parse(r->body), (json{{"board", "yourid"}, {"best", best}, {"rank", 1}}));
  }
  // A score on the second board must not touch the first: 1000 is still the best on yourid below.
  ASSERT_EQ(submit(c, p, 0, "world-b")->status, 200);

  json mine = board(c, &p);
  EXPECT_EQ(mine["board"], "yourid");
  ASSERT_EQ(mine["top"].size(), 1u);
  EXPECT_EQ(mine["top"][0], (json{{"rank", 1}, {"handle", p.handle}, {"score", 1000}, {"me", true}}));
  // The separate "me" object carries no "me" flag, unlike the rows of "top" and "around".
  EXPECT_EQ(mine["me"], (json{{"rank", 1}, {"handle", p.handle}, {"score", 1000}}));
  EXPECT_EQ(mine["around"],
            (json::array({{{"rank", 1}, {"handle", p.handle}, {"score", 1000}, {"me", true}}})));

  json anonymous = board(c, nullptr);
  // Without a token no row can be the caller's own, so the flag is false, "me" is null and
  // "around" is empty.
  EXPECT_EQ(anonymous["top"][0]["me"], false);
  EXPECT_TRUE(anonymous["me"].is_null());
  EXPECT_TRUE(anonymous["around"].empty());

  // The token is the secret: only its hash is stored, and it never reaches the log.
  EXPECT_EQ(counts().players, 1);
  // Six submissions leave two rows, one for each board the player has a score on.
  EXPECT_EQ(counts().scores, 2);
  // Stop before reading the output: stop joins the thread that collects it, so the log is
  // complete.
  EXPECT_EQ(server->stop(), 0);
  EXPECT_EQ(server->output().find(p.token), std::string::npos);
  // Shows that the log does record requests; otherwise the missing token would prove nothing.
  EXPECT_NE(server->output().find("POST /v1/boards/yourid/scores 200"), std::string::npos)
      << server->output();
  // Searches the raw bytes of the database, possible only for SQLite, where db_ is a file.
  if (GetParam() == "sqlite") {
    std::ifstream f(db_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(p.token), std::string::npos);
  }
}

TEST_P(ServerTest, RanksTiesByTimeAndShowsAPlayerOutsideTheTop) {
  auto server = start();
  httplib::Client c("127.0.0.1", server->port());
  // Twelve players, two pairs of equal scores; the last one ends far below the top five.
  std::vector<int> scores{900, 800, 800, 700, 600, 600, 500, 400, 300, 200, 100, 50};
  std::vector<Pilot> pilots;
  for (int s : scores) {
    pilots.push_back(signIn(c));
    ASSERT_EQ(submit(c, pilots.back(), s)->status, 200);
  }
  // A later equal score is listed after the earlier one; raising a best to a tie counts from then.
  ASSERT_EQ(json::parse(submit(c, pilots[8], 700)->body)["rank"], 4);

  // pilots[8] has just gone from 400 to 700, behind 900 and two times 800, so its rank was 1 + 3 =
  // 4. pilots[11] keeps the lowest score, 50, which puts it last of twelve.
  json b = board(c, &pilots[11], "?top=5");
  std::vector<std::tuple<int, std::string, int>> got;
  for (auto& r : b["top"]) got.emplace_back(r["rank"], r["handle"], r["score"]);
  // Equal scores share a rank and the next rank skips ahead: 1, 2, 2, 4, 4. Within a tie the
  // earlier score comes first, so pilots[3] stands before pilots[8].
  std::vector<std::tuple<int, std::string, int>> want{{1, pilots[0].handle, 900},
                                                      {2, pilots[1].handle, 800},
                                                      {2, pilots[2].handle, 800},
                                                      {4, pilots[3].handle, 700},
                                                      {4, pilots[8].handle, 700}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(b["me"], (json{{"rank", 12}, {"handle", pilots[11].handle}, {"score", 50}}));
  // Two above, the player, nobody below.
  ASSERT_EQ(b["around"].size(), 3u) << b.dump();
  // The 200 is tenth because the move of pilots[8] from 400 to 700 happened wholly above it.
  EXPECT_EQ(b["around"][0],
            (json{{"rank", 10}, {"handle", pilots[9].handle}, {"score", 200}, {"me", false}}));
  EXPECT_EQ(b["around"][1],
            (json{{"rank", 11}, {"handle", pilots[10].handle}, {"score", 100}, {"me", false}}));
  EXPECT_EQ(b["around"][2]["me"], true);

  // In the middle of a tie: the earlier of the pair above, the later one below.
  json mid = board(c, &pilots[4]);
  // Two rows above, the player and two below. The order here is 700, 700, 600, 600, 500.
  ASSERT_EQ(mid["around"].size(), 5u);
  std::vector<std::string> handles;
  for (auto& r : mid["around"]) handles.push_back(r["handle"]);
  EXPECT_EQ(handles, (std::vector<std::string>{pilots[3].handle, pilots[8].handle, pilots[4].handle,
                                               pilots[5].handle, pilots[6].handle}));
  // pilots[5] shares the rank of pilots[4]: five scores are higher than 600, so both are sixth.
  EXPECT_EQ(mid["around"][3]["rank"], 6);
  // Without a top parameter the board lists ten rows; asking for more than there are gives the
  // twelve that exist.
  EXPECT_EQ(board(c, nullptr, "")["top"].size(), 10u);
  EXPECT_EQ(board(c, nullptr, "?top=100")["top"].size(), 12u);
}

TEST_P(ServerTest, RefusesBadTokensAndHostileRequestsAndStoresNothing) {
  auto server = start();
  httplib::Client c("127.0.0.1", server->port());
  Pilot p = signIn(c);
  // The one accepted score. The valid-looking submissions below carry 900, so any that got through
  // would raise this best and show at the end.
  ASSERT_EQ(submit(c, p, 400)->status, 200);
  const std::string good = "Bearer " + p.token;
  const std::string json_ = "application/json";
  struct Case {
    const char* what;
    std::string method, path, authorization, type, body;
    int status;
  };
  // 64 hex digits, the shape of a real token, but never issued: a well-formed token must still be
  // refused when nobody owns it.
  std::string sqlToken(64, 'a');
  // The number cases sit at the edges. 1001 and -1 lie just outside 0 to 1000.
  // 18446744073709552616 is 2^64 + 1000, which would wrap to the valid score 1000 if cut to 64
  // bits, and 2^64 - 1 would turn into -1 as a signed number.
  std::vector<Case> cases = {
      {"no token", "POST", "/v1/boards/yourid/scores", "", json_, R"({"score": 900})", 401},
      {"unknown token", "POST", "/v1/boards/yourid/scores", "Bearer " + sqlToken, json_, R"({"score": 900})",
       401},
      {"token shaped like SQL", "POST", "/v1/boards/yourid/scores", "Bearer ' OR '1'='1", json_,
       R"({"score": 900})", 401},
      {"token with its hash's length but not hex", "POST", "/v1/boards/yourid/scores",
       "Bearer " + std::string(60, 'a') + "' --", json_, R"({"score": 900})", 401},
      {"not a bearer", "POST", "/v1/boards/yourid/scores", "Basic " + p.token, json_, R"({"score": 900})",
       401},
      {"bad token on a read", "GET", "/v1/boards/yourid", "Bearer nope", "", "", 401},
      {"broken JSON", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": 900)", 400},
      {"not an object", "POST", "/v1/boards/yourid/scores", good, json_, "[900]", 400},
      {"score missing", "POST", "/v1/boards/yourid/scores", good, json_, R"({"points": 900})", 400},
      {"score as text", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": "900"})", 400},
      {"score as SQL", "POST", "/v1/boards/yourid/scores", good, json_,
       R"({"score": "900); DROP TABLE scores;--"})", 400},
      {"score with a fraction", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": 900.5})", 400},
      {"score true", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": true})", 400},
      {"score null", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": null})", 400},
      {"score over 1000", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": 1001})", 400},
      {"score below 0", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": -1})", 400},
      {"score past 64 bits", "POST", "/v1/boards/yourid/scores", good, json_,
       R"({"score": 18446744073709552616})", 400},
      {"score 2^64-1", "POST", "/v1/boards/yourid/scores", good, json_, R"({"score": 18446744073709551615})",
       400},
      {"wrong content type", "POST", "/v1/boards/yourid/scores", good, "text/plain", R"({"score": 900})",
       415},
      {"oversized body", "POST", "/v1/boards/yourid/scores", good, json_,
       R"({"score": 900, "pad": ")" + std::string(64 * 1024, 'x') + "\"}", 413},
      {"unknown board", "POST", "/v1/boards/nope/scores", good, json_, R"({"score": 900})", 404},
      {"board shaped like SQL", "POST", "/v1/boards/yourid'%20OR%20'1'='1/scores", good, json_,
       R"({"score": 900})", 404},
      {"board read shaped like SQL", "GET", "/v1/boards/x';DELETE%20FROM%20scores;--", "", "", "", 404},
      {"top 0", "GET", "/v1/boards/yourid?top=0", "", "", "", 400},
      {"top 101", "GET", "/v1/boards/yourid?top=101", "", "", "", 400},
      {"top as SQL", "GET", "/v1/boards/yourid?top=1;DROP%20TABLE%20players", "", "", "", 400},
      {"sign-in with fields", "POST", "/v1/players", "", json_,
       R"({"handle": "Robert'); DROP TABLE players;--"})", 400},
      {"sign-in with broken JSON", "POST", "/v1/players", "", json_, "{", 400},
      {"unknown endpoint", "GET", "/v1/scores", "", "", "", 404},
      {"wrong method", "GET", "/v1/players", "", "", "", 405},
      {"wrong method on a board", "DELETE", "/v1/boards/yourid", good, "", "", 405},
      {"wrong method on scores", "PUT", "/v1/boards/yourid/scores", good, json_, R"({"score": 900})", 405},
  };
  for (const Case& k : cases) {
    httplib::Request req;
    req.method = k.method;
    req.path = k.path;
    if (!k.authorization.empty()) req.set_header("Authorization", k.authorization);
    if (!k.type.empty()) req.set_header("Content-Type", k.type);
    req.body = k.body;
    // A POST without a length is answered 411, as shown further down. Sending one, even 0 for an
    // empty body, lets each case reach the check it is about.
    if (k.method != "GET") req.set_header("Content-Length", std::to_string(k.body.size()));
    auto r = c.send(req);
    ASSERT_TRUE(r) << k.what;
    EXPECT_EQ(r->status, k.status) << k.what << ": " << r->body;
    // With exceptions off, a body that is not JSON gives a discarded value, which is no object, so
    // the expectation fails with the case's name instead of the parse ending the test.
    json e = json::parse(r->body, nullptr, false);
    EXPECT_TRUE(e.is_object() && e.contains("error") && e["error"].is_string()) << k.what << ": " << r->body;
    // HTTP asks for this header with a 401, to tell the client how to authenticate.
    if (k.status == 401) {
      EXPECT_TRUE(r->has_header("WWW-Authenticate")) << k.what;
    }
    // HTTP asks a 405 to list the methods that the resource does take.
    if (k.status == 405) {
      EXPECT_TRUE(r->has_header("Allow")) << k.what;
    }
  }
  // Framing a body of unknown length, or announcing more than the limit, is refused before it is read.
  EXPECT_EQ(rawStatus(rawExchange(server->port(), "POST /v1/players HTTP/1.1\r\nHost: x\r\n\r\n")), 411);
  // The chunked body is well-formed and tiny, but its size is not known in advance, and that alone
  // earns the 411.
  EXPECT_EQ(rawStatus(rawExchange(server->port(),
                                  "POST /v1/players HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                                  "Content-Type: application/json\r\n\r\n2\r\n{}\r\n0\r\n\r\n")),
            411);
  // Announces about 100 GB and sends a single byte. The 413 has to come from the headers alone: a
  // server waiting for the body would let rawExchange time out, and the status would be 0.
  EXPECT_EQ(rawStatus(rawExchange(
                server->port(),
                "POST /v1/boards/yourid/scores HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n"
                "Authorization: " +
                    good + "\r\nContent-Type: application/json\r\n\r\n{")),
            413);
  // The path alone is over 9000 characters long, so the refusal concerns the request line and not
  // whether the resource exists.
  EXPECT_EQ(rawStatus(rawExchange(server->port(), "GET /v1/" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n")),
            414);
  EXPECT_EQ(rawStatus(rawExchange(server->port(), "BREW /v1/health HTTP/1.1\r\n\r\n")), 400);

  // Nothing of it reached the store: one player, one score, still 400, and the tables are all there.
  auto n = counts();
  // Read from the store itself while the server is still running, so the check does not rest on
  // what the server reports.
  EXPECT_EQ(n.players, 1);
  EXPECT_EQ(n.scores, 1);
  json b = board(c, &p);
  EXPECT_EQ(b["me"]["score"], 400);
  EXPECT_EQ(b["top"].size(), 1u);
}

TEST_P(ServerTest, AnswersFloodsWith429ByAddressAndByToken) {
  std::map<std::string, int> seen;
  {
    // By address: a burst of 10, then one request every 10 s.
    auto server =
        start({"--address-rate", "0.1", "--address-burst", "10", "--token-rate", "0", "--signin-rate", "0"});
    httplib::Client c("127.0.0.1", server->port());
    int ok = 0, refused = 0;
    // Twenty quick requests meet a bucket of ten. At 0.1 per second the next one is earned after
    // 10 seconds, so ten pass and ten are refused.
    for (int i = 0; i < 20; ++i) {
      auto r = c.Get("/v1/health");
      ASSERT_TRUE(r);
      if (r->status == 200) ++ok;
      if (r->status == 429) {
        ++refused;
        // A wait of 0 seconds would invite the client to retry at once.
        EXPECT_GE(std::stoi(r->get_header_value("Retry-After")), 1);
        EXPECT_TRUE(json::parse(r->body).contains("error"));
      }
    }
    EXPECT_EQ(ok, 10);
    EXPECT_EQ(refused, 10);
  }
  {
    // By token: one player's flood is refused while another player from the same address goes on.
    auto server =
        start({"--address-rate", "0", "--token-rate", "0.1", "--token-burst", "5", "--signin-rate", "0"});
    httplib::Client c("127.0.0.1", server->port());
    // Signing in is unlimited in this block and carries no token, so both players start with a
    // full burst of five.
    Pilot greedy = signIn(c), other = signIn(c);
    int refused = 0;
    for (int i = 0; i < 10; ++i) {
      // The scores are 0 to 9 in order. The burst lets 0 to 4 through and the other five are
      // refused.
      auto r = submit(c, greedy, i);
      ASSERT_TRUE(r);
      if (r->status == 429) ++refused;
    }
    EXPECT_EQ(refused, 5);
    // A score of 5 puts this player above the greedy one, who is therefore second in the list
    // below.
    EXPECT_EQ(submit(c, other, 5)->status, 200);
    // The refused submissions stored nothing: the greedy player's best is the fifth score, 4.
    json top = json::parse(c.Get("/v1/boards/yourid")->body)["top"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[1]["score"], 4);
  }
  {
    // Sign-ins by address.
    auto server =
        start({"--address-rate", "0", "--token-rate", "0", "--signin-rate", "0.01", "--signin-burst", "3"});
    httplib::Client c("127.0.0.1", server->port());
    // The two players of the previous block are still in the database, so the test looks at the
    // increase and not at the total.
    auto before = counts().players;
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i) statuses.push_back(c.Post("/v1/players")->status);
    // A burst of three, and at 0.01 per second the next sign-in is earned only after 100 seconds.
    EXPECT_EQ(statuses, (std::vector<int>{201, 201, 201, 429, 429}));
    EXPECT_EQ(counts().players, before + 3);
  }
}

TEST_P(ServerTest, SigtermUnderLoadLosesNoAcceptedScore) {
  auto server = start();
  std::vector<Pilot> pilots;
  {
    httplib::Client c("127.0.0.1", server->port());
    for (int i = 0; i < 8; ++i) pilots.push_back(signIn(c));
  }
  // Each player climbs by one point per request until the server goes away; the last score answered 200
  // must be on the board after a restart.
  std::vector<int> accepted(pilots.size(), -1);
  // Atomic because eight threads add to it while the main thread polls. The accepted vector needs
  // no lock: each thread writes its own element, and the main thread reads it after the joins.
  std::atomic<int> answered{0};
  std::vector<std::thread> load;
  for (std::size_t i = 0; i < pilots.size(); ++i) {
    // The index is captured by value because the loop changes it. The rest is captured by
    // reference and outlives the threads, which are joined before the test goes on.
    load.emplace_back([&, i] {
      httplib::Client c("127.0.0.1", server->port());
      c.set_connection_timeout(2);
      for (int s = 0; s <= 1000; ++s) {
        auto r = submit(c, pilots[i], s);
        if (!r) {
          // A refused connection once the listening socket is closed; try a fresh one to be sure.
          httplib::Client again("127.0.0.1", server->port());
          // An accepted answer on this second connection is not recorded in accepted, so the
          // stored best can be higher than the recorded one.
          if (!submit(again, pilots[i], s)) break;
          continue;
        }
        if (r->status == 200) {
          accepted[i] = json::parse(r->body)["best"];
          ++answered;
        }
      }
    });
  }
  // Waits until 200 scores are accepted, so that the signal arrives in the middle of the traffic.
  // The deadline keeps a stuck server from hanging the test.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (answered < 200 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Only sends the signal and does not wait, so the threads go on submitting while the server
  // shuts down.
  server->terminate();
  for (auto& t : load) t.join();
  // Called after the joins. It collects the exit status and the rest of the log, where the closing
  // message must appear.
  EXPECT_EQ(server->stop(), 0) << server->output();
  EXPECT_NE(server->output().find("skarvel-server stopped"), std::string::npos);

  // A new process on the same database: it can only know the scores that the first one had really
  // stored.
  auto again = start();
  httplib::Client c("127.0.0.1", again->port());
  for (std::size_t i = 0; i < pilots.size(); ++i) {
    // -1 means that this player never had a score accepted, which would make the comparison below
    // meaningless.
    ASSERT_GE(accepted[i], 0);
    json b = board(c, &pilots[i]);
    // At least, not equal: a score may be stored although its answer was lost or came on the
    // second connection.
    EXPECT_GE(b["me"]["score"].get<int>(), accepted[i]) << "player " << i;
  }
}

TEST_P(ServerTest, AllowsCrossOriginCallsOnlyFromConfiguredOrigins) {
  // A copy, since kNoLimits is constant and shared by the other tests.
  auto args = kNoLimits;
  args.insert(args.end(), {"--allow-origin", "https://play.example"});
  auto server = start(args);
  httplib::Client c("127.0.0.1", server->port());
  auto allowed = c.Get("/v1/health", {{"Origin", "https://play.example"}});
  EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  auto other = c.Get("/v1/health", {{"Origin", "https://evil.example"}});
  // The request is still answered; without this header the browser keeps the answer from the page.
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
  // The preflight a browser sends by itself before a cross-origin POST with an Authorization
  // header and a JSON body. The real request follows only if the answer permits the origin, the
  // method and the headers.
  auto pre = c.Options("/v1/boards/yourid/scores",
                       {{"Origin", "https://play.example"},
                        {"Access-Control-Request-Method", "POST"},
                        {"Access-Control-Request-Headers", "authorization,content-type"}});
  EXPECT_EQ(pre->status, 204);
  EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  // The comparison is case-sensitive: the request names the header in lower case, the answer must
  // spell it with a capital.
  EXPECT_NE(pre->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
  auto preOther = c.Options("/v1/boards/yourid/scores", {{"Origin", "https://evil.example"}});
  EXPECT_FALSE(preOther->has_header("Access-Control-Allow-Origin"));
  EXPECT_FALSE(preOther->has_header("Access-Control-Allow-Methods"));
}

// The browser build's files: the precompressed form the client takes, the right type, and caching by name.
TEST(StaticFiles, ServesPrecompressedFilesWithTypesAndCacheRules) {
  char tmpl[] = "/tmp/skarvel-web-test.XXXXXX";
  ASSERT_TRUE(::mkdtemp(tmpl));
  std::filesystem::path web = tmpl;
  // Creates the parent folders as needed. The stream is a temporary that closes at the end of the
  // statement, so each file is complete before the server starts.
  auto write = [&](const std::string& name, const std::string& text) {
    std::filesystem::create_directories((web / name).parent_path());
    std::ofstream(web / name, std::ios::binary) << text;
  };
  // Each form has its own text, so the body of an answer tells which file was served. index.wasm
  // has no br form and sw.js has no compressed form at all.
  write("site/index.html", "<!doctype html>page");
  write("site/index.html.br", "BR-PAGE");
  write("site/index.html.gz", "GZ-PAGE");
  write("site/index.wasm", "WASM");
  write("site/index.wasm.gz", "GZ-WASM");
  write("site/sw.js", "self.x=1");
  write("site/index.3f9a0c1d2b.js", "hashed");
  write("secret.txt", "outside the site");
  // The link lies inside the served folder but its target does not, so the request for it must end
  // in 404.
  std::filesystem::create_symlink(web / "secret.txt", web / "site/link.txt");
  // The database is put beside the served folder, not in it.
  ServerProcess server(SKARVEL_SERVER_BIN,
                       {"--db", (web / "lb.db").string(), "--web", (web / "site").string()});
  httplib::Client c("127.0.0.1", server.port());
  c.set_decompress(false);  // the bodies are stand-ins, not real brotli or gzip

  struct Case {
    std::string path, acceptEncoding;
    int status;
    std::string body, type, encoding, cache;
  };
  // When the client takes both forms, br wins over gzip, and q=0 rules a form out. index.wasm
  // falls back to gzip for lack of a br file. Only the script with a hash in its name may be
  // cached for good, 31536000 seconds being 365 days; the others must be checked again on each
  // use.
  std::vector<Case> cases = {
      {"/", "gzip, deflate, br", 200, "BR-PAGE", "text/html; charset=utf-8", "br", "no-cache"},
      {"/index.html", "gzip", 200, "GZ-PAGE", "text/html; charset=utf-8", "gzip", "no-cache"},
      {"/index.html", "br;q=0, gzip;q=0", 200, "<!doctype html>page", "text/html; charset=utf-8", "",
       "no-cache"},
      {"/index.html", "", 200, "<!doctype html>page", "text/html; charset=utf-8", "", "no-cache"},
      {"/index.wasm", "br, gzip", 200, "GZ-WASM", "application/wasm", "gzip", "no-cache"},
      {"/sw.js", "", 200, "self.x=1", "text/javascript; charset=utf-8", "", "no-cache"},
      {"/index.3f9a0c1d2b.js", "", 200, "hashed", "text/javascript; charset=utf-8", "",
       "public, max-age=31536000, immutable"},
      {"/../secret.txt", "", 404, "", "", "", ""},
      {"/%2e%2e/secret.txt", "", 404, "", "", "", ""},
      {"/link.txt", "", 404, "", "", "", ""},
      {"/missing.js", "", 404, "", "", "", ""},
  };
  for (const Case& k : cases) {
    httplib::Headers h;
    if (!k.acceptEncoding.empty()) h.emplace("Accept-Encoding", k.acceptEncoding);
    auto r = c.Get(k.path.c_str(), h);
    ASSERT_TRUE(r) << k.path;
    EXPECT_EQ(r->status, k.status) << k.path;
    // The refused paths are judged by status alone, which is why their other columns are empty.
    if (k.status != 200) continue;
    EXPECT_EQ(r->body, k.body) << k.path;
    EXPECT_EQ(r->get_header_value("Content-Type"), k.type) << k.path;
    // An absent header reads as an empty string, so an empty column demands that an uncompressed
    // file carries no Content-Encoding.
    EXPECT_EQ(r->get_header_value("Content-Encoding"), k.encoding) << k.path;
    EXPECT_EQ(r->get_header_value("Cache-Control"), k.cache) << k.path;
  }
  // The page finds out that its own origin is the leaderboard from any answer, a HEAD of itself included.
  auto head = c.Head("/");
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("X-Skarvel-Leaderboard"), "v1");
  // A client that has the file already is told so.
  auto first = c.Get("/sw.js");
  // Sends back the validator of the first answer; since the file has not changed, 304 replaces the
  // body.
  auto again = c.Get("/sw.js", {{"If-None-Match", first->get_header_value("ETag")}});
  EXPECT_EQ(again->status, 304);
  EXPECT_EQ(c.Post("/index.html", "", "text/plain")->status, 405);
  std::filesystem::remove_all(web);
}

// The schema is migrated on start and its version kept; a database from a newer server is left untouched.
TEST(Schema, IsMigratedOnStartAndANewerOneIsRefused) {
  char tmpl[] = "/tmp/skarvel-schema-test.XXXXXX";
  ASSERT_TRUE(::mkdtemp(tmpl));
  std::string dir = tmpl, db = dir + "/lb.db";
  // Asks SQLite directly, without the server's code. A missing table or row leaves -1. The
  // statement is finalized first because sqlite3_close refuses a connection that still has open
  // statements; finalizing a null one does nothing.
  auto version = [&] {
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* s = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(h, "SELECT version FROM schema_version", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW) {
      v = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    return v;
  };
  { ServerProcess first(SKARVEL_SERVER_BIN, {"--db", db}); }
  // The constructor returned only after the server had printed its port, and the closing brace
  // stopped it, so the file is at rest when it is read.
  EXPECT_EQ(version(), skarvel::server::kSchemaVersion);
  { ServerProcess again(SKARVEL_SERVER_BIN, {"--db", db}); }  // a second start finds nothing to do
  EXPECT_EQ(version(), skarvel::server::kSchemaVersion);

  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  // Stands for a database that a newer server has migrated.
  sqlite3_exec(h, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  // The process must exit without printing its address. ServerProcess notices that and throws,
  // which is how the refusal shows here.
  EXPECT_THROW(ServerProcess(SKARVEL_SERVER_BIN, {"--db", db}), std::runtime_error);
  // The refused start must not have written its own version over the 99.
  EXPECT_EQ(version(), 99);
  std::filesystem::remove_all(dir);
}

// Runs every TEST_P of the fixture once for each store and ends the test's name with the store's,
// so one store can be picked with a filter. gtest allows only letters, digits and underscores in
// that suffix, which a new store name has to respect.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& store) { return store.param; });

}  // namespace
