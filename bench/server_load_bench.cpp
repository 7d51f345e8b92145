// The leaderboard server under load on loopback: many simulated players sign in, then submit and read in
// turns, from several connections at once, against SQLite and against a real PostgreSQL. Each benchmark is
// one bounded run (a fixed number of players, a deadline); its counters are the throughput and the
// client-side latency percentiles. A run in which any request failed, or fewer players than sent reached
// the store, is an error rather than a figure.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <random>

#include "server/store.h"
#include "server_process.h"

using json = nlohmann::json;
using skarvel::testing::PostgresCluster;
using skarvel::testing::ServerProcess;

namespace {

constexpr int kPlayers = 1000;
constexpr int kRoundsPerPlayer = 5;  // a submission and a read of the board each
constexpr auto kDeadline = std::chrono::seconds(90);

struct Outcome {
  std::vector<double> latencyMs;
  int failures = 0;
  double seconds = 0;
};

Outcome drive(int port, int connections) {
  std::atomic<int> next{0};
  std::atomic<int> failures{0};
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(connections));
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + kDeadline;
  std::vector<std::thread> threads;
  for (int t = 0; t < connections; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      c.set_tcp_nodelay(true);  // as browsers and libcurl do
      std::mt19937 rng(static_cast<unsigned>(t));
      std::uniform_int_distribution<int> score(0, 1000);
      auto timed = [&](auto&& call, int want) {
        auto t0 = std::chrono::steady_clock::now();
        httplib::Result r = call();
        perThread[static_cast<std::size_t>(t)].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (!r || r->status != want) {
          ++failures;
          return std::string();
        }
        return r->body;
      };
      for (int p; (p = next++) < kPlayers && std::chrono::steady_clock::now() < deadline;) {
        std::string body = timed([&] { return c.Post("/v1/players"); }, 201);
        if (body.empty()) continue;
        httplib::Headers auth{{"Authorization", "Bearer " + json::parse(body)["token"].get<std::string>()}};
        for (int round = 0; round < kRoundsPerPlayer; ++round) {
          std::string s = json{{"score", score(rng)}}.dump();
          timed([&] { return c.Post("/v1/boards/yourid/scores", auth, s, "application/json"); }, 200);
          timed([&] { return c.Get("/v1/boards/yourid?top=10", auth); }, 200);
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  Outcome out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto& v : perThread) out.latencyMs.insert(out.latencyMs.end(), v.begin(), v.end());
  out.failures = failures;
  return out;
}

double percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0
                   : v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

void run(benchmark::State& state, const std::string& db, std::vector<std::string> env) {
  const std::vector<std::string> args = {"--db",         db,  "--address-rate", "0",
                                         "--token-rate", "0", "--signin-rate",  "0"};
  for (auto _ : state) {
    ServerProcess server(SKARVEL_SERVER_BIN, args, env);
    Outcome o = drive(server.port(), static_cast<int>(state.range(0)));
    state.SetIterationTime(o.seconds);
    server.stop();
    // It measured what it says only if every player got through and every request was answered as asked.
    auto counts = skarvel::server::openStore(db, 1)->counts();
    const std::size_t expected = static_cast<std::size_t>(kPlayers) * (1 + 2 * kRoundsPerPlayer);
    if (o.failures != 0 || o.latencyMs.size() != expected || counts.players < kPlayers) {
      state.SkipWithError(("failed requests: " + std::to_string(o.failures) + ", answered " +
                           std::to_string(o.latencyMs.size()) + " of " + std::to_string(expected))
                              .c_str());
      return;
    }
    state.counters["requests"] = static_cast<double>(o.latencyMs.size());
    state.counters["req_per_s"] = static_cast<double>(o.latencyMs.size()) / o.seconds;
    state.counters["p50_ms"] = percentile(o.latencyMs, 0.50);
    state.counters["p99_ms"] = percentile(o.latencyMs, 0.99);
  }
}

void BM_ServerLoadSqlite(benchmark::State& state) {
  char tmpl[] = "/tmp/skarvel-load.XXXXXX";
  if (!::mkdtemp(tmpl)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  run(state, std::string(tmpl) + "/lb.db", {});
  std::filesystem::remove_all(tmpl);
}

void BM_ServerLoadPostgres(benchmark::State& state) {
  try {
    PostgresCluster cluster(SKARVEL_POSTGRES_SCRIPT);
    ::setenv("PGPASSWORD", cluster.password().c_str(), 1);
    run(state, cluster.url(), {"PGPASSWORD=" + cluster.password()});
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

}  // namespace

// The argument is the number of connections at once: one shows a request's own cost, sixteen the server
// under contention.
BENCHMARK(BM_ServerLoadSqlite)->Arg(1)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerLoadPostgres)->Arg(1)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
