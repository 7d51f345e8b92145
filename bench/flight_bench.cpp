#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "harness.h"

namespace {

using skarvel::Autopilot;
using skarvel::test::Harness;
using Clock = std::chrono::steady_clock;

nlohmann::json quietSettings() {
  return {{"RateAppInAppStore", true}, {"soundOn", false}, {"musicOn", false}};
}

// A flight the autopilot has taken off in, ready to be sampled.
struct LiveFlight {
  std::unique_ptr<Harness> h;
  std::unique_ptr<Autopilot> pilot;
  uint64_t seed = 1;

  bool start(const std::string& world) {
    pilot.reset();
    h = std::make_unique<Harness>(
        skarvel::test::HarnessOptions{.startScene = world, .seed = seed++, .settingsFile = quietSettings()});
    pilot = std::make_unique<Autopilot>(h->engine());
    for (int i = 0; i < 600; ++i) {
      pilot->tick();
      h->frames(1);
      if (pilot->flying() && i > 120) return true;
    }
    return false;
  }
  eng::PhysicsWorld& physics() { return h->engine().scenes.current()->physics(); }
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

// One frame of live flight: frame handlers, contacts and the physics step, no drawing. The autopilot's
// own look at the screen happens outside the timed part; a crash starts a new flight, untimed, so every
// sample is a frame of a jet in the air.
void BM_LiveFlightFrame(benchmark::State& state, const char* world) {
  LiveFlight f;
  if (!f.start(world)) {
    state.SkipWithError("the jet never took off");
    return;
  }
  std::vector<double> us;
  us.reserve(size_t(state.max_iterations));
  double inStep = 0, total = 0;
  long restarts = 0;
  for (auto _ : state) {
    f.pilot->tick();
    if (!f.pilot->flying()) {
      state.SkipWithError("sampled a frame with the jet not flying");
      break;
    }
    double before = f.physics().stepSeconds();
    auto t0 = Clock::now();
    f.h->frames(1);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    inStep += f.physics().stepSeconds() - before;
    total += s;
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    f.pilot->tick();
    if (!f.pilot->flying()) {
      ++restarts;
      if (!f.start(world)) {
        state.SkipWithError("the jet never took off again");
        break;
      }
    }
  }
  state.counters["median_us"] = percentile(us, 0.5);
  state.counters["p99_us"] = percentile(us, 0.99);
  state.counters["max_us"] = us.empty() ? 0 : *std::max_element(us.begin(), us.end());
  state.counters["box2d_share"] = total > 0 ? inStep / total : 0;
  state.counters["flights"] = double(restarts + 1);
}
BENCHMARK_CAPTURE(BM_LiveFlightFrame, world_1, "world_1")->UseManualTime()->Iterations(20000);
BENCHMARK_CAPTURE(BM_LiveFlightFrame, world_7, "world_7")->UseManualTime()->Iterations(20000);

// A software renderer on a surface, the same the screenshots use, with no file written.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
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
  return f;
}

void BM_DrawBusyFlight(benchmark::State& state) {
  auto f = busyFlight("world_7");
  if (!f) {
    state.SkipWithError("the jet never took off");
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
    state.SkipWithError("the jet never took off");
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
}
BENCHMARK_CAPTURE(BM_BuildScene, menu, "menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, world_7, "world_7")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, custom_design, "custom_design")->Unit(benchmark::kMicrosecond);

}  // namespace
