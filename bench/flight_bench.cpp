#include <SDL.h>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "autopilot/autopilot.h"
#include "engine/display/fingerprint.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "harness.h"
#include "settings/defaults.h"

namespace {

using skarvel::Autopilot;
using skarvel::test::Harness;
using Clock = std::chrono::steady_clock;

// A fresh record, quiet, with the world to fly chosen: a replay goes back to the world the record names.
nlohmann::json quietSettings(const std::string& world = "world_1") {
  auto j = nlohmann::json::parse(skarvel::settings::defaultRecord().json().dump());
  j["RateAppInAppStore"] = true;
  j["soundOn"] = j["musicOn"] = false;
  j["world"] = world;
  return j;
}

// A flight the autopilot has taken off in, ready to be sampled.
struct LiveFlight {
  std::unique_ptr<Harness> h;
  std::unique_ptr<Autopilot> pilot;
  uint64_t seed = 1;
  std::string leaderboardServer;  // empty: the leaderboard on this machine

  // Until the jet has been in the air for half a second; a crash before that is flown again.
  bool start(const std::string& world) {
    pilot.reset();
    h = std::make_unique<Harness>(skarvel::test::HarnessOptions{.startScene = world,
                                                                .seed = seed++,
                                                                .settingsFile = quietSettings(world),
                                                                .leaderboardServer = leaderboardServer});
    pilot = std::make_unique<Autopilot>(h->engine());
    int airborne = 0;
    for (int i = 0; i < 6000; ++i) {
      pilot->tick();
      h->frames(1);
      airborne = pilot->flying() ? airborne + 1 : 0;
      if (airborne >= 30) return true;
    }
    return false;
  }
  eng::PhysicsWorld& physics() { return h->engine().scenes.current()->physics(); }
  // A save replaces the settings file with a new one: its inode changes.
  ino_t settingsInode() const {
    struct stat st {};
    return ::stat((h->dataDir() / "myGameSettings.json").c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

double maxOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One frame of live flight: frame handlers, contacts and the physics step, no drawing. The autopilot's
// own look at the screen happens outside the timed part; a crash starts a new flight, untimed, so every
// sample is a frame of a jet in the air. Besides wall time per frame: the thread's CPU time (what is left
// once the machine's other work that preempts us is taken out), the share of frames that saved the
// settings (every kill above the best and every coin saves), and the figures of the frames that did not.
void BM_LiveFlightFrame(benchmark::State& state, const char* world) {
  LiveFlight f;
  if (!f.start(world)) {
    state.SkipWithError("the jet never took off");
    return;
  }
  std::vector<double> us, cpuUs, noSaveUs, saveUs, saveCpuUs;
  us.reserve(size_t(state.max_iterations));
  double inStep = 0, inHandlers = 0, total = 0;
  long restarts = 0, saves = 0;
  ino_t file = f.settingsInode();
  for (auto _ : state) {
    f.pilot->tick();
    if (!f.pilot->flying()) {
      state.SkipWithError("sampled a frame with the jet not flying");
      break;
    }
    double before = f.physics().stepSeconds(), handlersBefore = f.physics().handlerSeconds();
    double c0 = threadCpuSeconds();
    auto t0 = Clock::now();
    f.h->frames(1);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    double c = threadCpuSeconds() - c0;
    inStep += f.physics().stepSeconds() - before;
    inHandlers += f.physics().handlerSeconds() - handlersBefore;
    total += s;
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    cpuUs.push_back(c * 1e6);
    ino_t now = f.settingsInode();
    if (now != file) {
      ++saves;
      saveUs.push_back(s * 1e6);
      saveCpuUs.push_back(c * 1e6);
    } else {
      noSaveUs.push_back(s * 1e6);
    }
    file = now;
    f.pilot->tick();
    if (!f.pilot->flying()) {
      ++restarts;
      if (!f.start(world)) {
        state.SkipWithError("the jet never took off again");
        break;
      }
      file = f.settingsInode();
    }
  }
  state.counters["median_us"] = percentile(us, 0.5);
  state.counters["p99_us"] = percentile(us, 0.99);
  state.counters["max_us"] = maxOf(us);
  state.counters["p99_cpu_us"] = percentile(cpuUs, 0.99);
  double cpuSum = 0;
  for (double c : cpuUs) cpuSum += c;
  state.counters["mean_cpu_us"] = cpuUs.empty() ? 0 : cpuSum / double(cpuUs.size());
  state.counters["max_cpu_us"] = maxOf(cpuUs);
  state.counters["save_frames"] = us.empty() ? 0 : double(saves) / double(us.size());
  state.counters["p99_nosave_us"] = percentile(noSaveUs, 0.99);
  state.counters["median_save_us"] = percentile(saveUs, 0.5);
  state.counters["p99_save_us"] = percentile(saveUs, 0.99);
  state.counters["max_save_us"] = maxOf(saveUs);
  state.counters["p99_save_cpu_us"] = percentile(saveCpuUs, 0.99);
  state.counters["max_nosave_us"] = maxOf(noSaveUs);
  // Box2D's own work, without our contact handlers (where the saves run).
  state.counters["box2d_share"] = total > 0 ? (inStep - inHandlers) / total : 0;
  state.counters["handler_share"] = total > 0 ? inHandlers / total : 0;
  state.counters["flights"] = double(restarts + 1);
}
BENCHMARK_CAPTURE(BM_LiveFlightFrame, world_1, "world_1")->UseManualTime()->Iterations(20000);
BENCHMARK_CAPTURE(BM_LiveFlightFrame, world_7, "world_7")->UseManualTime()->Iterations(20000);

// A leaderboard server that takes its time: every request is answered after kSlowAnswerMs, one
// connection at a time, as the game's own server would under a heavy load or over a poor network.
class SlowServer {
 public:
  static constexpr int kSlowAnswerMs = 300;
  SlowServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SlowServer() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  std::string url() const { return port_ ? "http://127.0.0.1:" + std::to_string(port_) : ""; }
  long answered() const { return answered_; }

 private:
  void serve() {
    while (!stop_) {
      int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      std::string in;
      char buf[4096];
      size_t body = std::string::npos;
      while (body == std::string::npos || in.size() < body) {
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, size_t(n));
        if (body == std::string::npos) {
          size_t end = in.find("\r\n\r\n");
          if (end == std::string::npos) continue;
          size_t length = 0;
          if (size_t at = in.find("Content-Length: "); at != std::string::npos)
            length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
          body = end + 4 + length;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kSlowAnswerMs));
      std::string answer = in.rfind("POST /v1/players", 0) == 0
                               ? R"({"id":"p","handle":"Pilot 0001","token":"t"})"
                               : R"({"board":"yourid","best":1,"rank":1,"top":[],"me":null,"around":[]})";
      std::string status = in.rfind("POST /v1/players", 0) == 0 ? "201 Created" : "200 OK";
      std::string out = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(answer.size()) + "\r\nConnection: close\r\n\r\n" + answer;
      ssize_t sent = ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
      if (sent == ssize_t(out.size())) ++answered_;
      ::close(c);
    }
  }
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<long> answered_{0};
  std::thread thread_;
};

// Live flight with the online leaderboard pointed at a slow server, a score submitted every half second of
// flight: the requests and their answers (on a worker thread, handed over at the start of a frame) must not
// show in the frame times next to BM_LiveFlightFrame/world_1. Fails unless answers came in while it sampled.
void BM_LiveFlightFrameWithSlowBoard(benchmark::State& state) {
  SlowServer server;
  if (server.url().empty()) {
    state.SkipWithError("no loopback port for the slow server");
    return;
  }
  LiveFlight f;
  f.leaderboardServer = server.url();
  if (!f.start("world_1")) {
    state.SkipWithError("the jet never took off");
    return;
  }
  std::vector<double> us;
  us.reserve(size_t(state.max_iterations));
  long frames = 0;
  long answeredBefore = server.answered();
  for (auto _ : state) {
    f.pilot->tick();
    if (!f.pilot->flying()) {
      state.SkipWithError("sampled a frame with the jet not flying");
      break;
    }
    if (++frames % 30 == 0) f.h->app().zintraLib().addScoreToLeaderboard(double(frames % 1000));
    auto t0 = Clock::now();
    f.h->frames(1);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    f.pilot->tick();
    if (!f.pilot->flying() && !f.start("world_1")) {
      state.SkipWithError("the jet never took off again");
      break;
    }
  }
  long answers = server.answered() - answeredBefore;
  if (answers == 0) state.SkipWithError("the slow server answered nothing while the frames were sampled");
  state.counters["median_us"] = percentile(us, 0.5);
  state.counters["p99_us"] = percentile(us, 0.99);
  state.counters["max_us"] = maxOf(us);
  state.counters["answers"] = double(answers);
}
BENCHMARK(BM_LiveFlightFrameWithSlowBoard)->UseManualTime()->Iterations(20000);

// Blending on, as the window and the screenshots have it.
SDL_Renderer* blending(SDL_Renderer* r) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return r;
}

// A software renderer on a surface, the same the screenshots use, with no file written.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = blending(SDL_CreateSoftwareRenderer(surface));
  std::unique_ptr<eng::Renderer> r = std::make_unique<eng::Renderer>(sdl);
  ~Canvas() {
    r.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

// The busiest flight screen: the autopilot a few seconds into a flight with every mechanic on screen.
std::unique_ptr<LiveFlight> busyFlight(const char* world) {
  auto f = std::make_unique<LiveFlight>();
  f->seed = 4;
  if (!f->start(world)) return nullptr;
  for (int i = 0; i < 300 && f->pilot->flying(); ++i) {
    f->pilot->tick();
    f->h->frames(1);
  }
  f->pilot->tick();
  return f->pilot->flying() ? std::move(f) : nullptr;
}

void BM_DrawBusyFlight(benchmark::State& state) {
  auto f = busyFlight("world_7");
  if (!f) {
    state.SkipWithError("no flight on screen to draw");
    return;
  }
  Canvas c;
  for (auto _ : state) f->h->engine().drawStage(*c.r);
}
BENCHMARK(BM_DrawBusyFlight)->Unit(benchmark::kMillisecond);

// PNG encoding on its own, of the same screen, for comparison with the draw above.
void BM_ScreenshotPng(benchmark::State& state) {
  auto f = busyFlight("world_7");
  if (!f) {
    state.SkipWithError("no flight on screen to draw");
    return;
  }
  auto file = f->h->dataDir() / "bench.png";
  for (auto _ : state) f->h->engine().screenshot(file);
}
BENCHMARK(BM_ScreenshotPng)->Unit(benchmark::kMillisecond);

// Building a scene and taking the previous one apart, as a change of scene does.
void BM_BuildScene(benchmark::State& state, const char* scene) {
  Harness h({.startScene = "menu", .seed = 1, .settingsFile = quietSettings()});
  h.frames(2);
  auto& e = h.engine();
  for (auto _ : state) {
    e.runHandler([&e, scene] { e.scenes.gotoScene(scene); });
    if (h.scene() != scene) {
      state.SkipWithError("scene did not build");
      break;
    }
  }
  // What each build made, so a scene that builds next to nothing shows it.
  long objects = 0;
  if (auto* s = e.scenes.current())
    eng::forEachObject(*s->view, [&objects](eng::DisplayObject&) { ++objects; });
  state.counters["objects"] = double(objects);
}
BENCHMARK_CAPTURE(BM_BuildScene, menu, "menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, world_7, "world_7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, custom_design, "custom_design")->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// What an idle window pays each frame to learn that nothing changed: a fingerprint of the shown tree.
void BM_IdleFingerprint(benchmark::State& state, const char* scene) {
  Harness h({.startScene = scene, .seed = 1, .settingsFile = quietSettings()});
  h.frames(120);
  long objects = 0;
  eng::forEachObject(*h.engine().stage, [&objects](eng::DisplayObject&) { ++objects; });
  for (auto _ : state) benchmark::DoNotOptimize(eng::fingerprint(*h.engine().stage));
  state.counters["objects"] = double(objects);
}
BENCHMARK_CAPTURE(BM_IdleFingerprint, menu, "menu")->Unit(benchmark::kMicrosecond);

// What a window pays for each frame of a front-end screen left alone: the frame, and the fingerprint that
// tells it nothing needs drawing. The upgrade shop refreshes its labels every frame from the record, the
// menu runs nothing; the difference is what the refresh costs.
void BM_IdleScreenFrame(benchmark::State& state, const char* scene) {
  Harness h({.startScene = scene, .seed = 1, .settingsFile = quietSettings()});
  h.frames(120);
  auto* s = h.engine().scenes.current();
  if (h.scene() != scene || !s) {
    state.SkipWithError("the screen did not open");
    return;
  }
  for (auto _ : state) {
    h.frames(1);
    benchmark::DoNotOptimize(eng::fingerprint(*h.engine().stage));
  }
  if (h.scene() != scene) state.SkipWithError("the screen changed while sampled");
  state.counters["frame_handlers"] = double(s->frames.size());
}
BENCHMARK_CAPTURE(BM_IdleScreenFrame, menu, "menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_IdleScreenFrame, upgrade_items, "upgrade_items")->Unit(benchmark::kMicrosecond);

}  // namespace
