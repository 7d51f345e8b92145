#include <benchmark/benchmark.h>

#include "harness.h"

namespace {

// One simulated frame of a flight in progress: frame handlers, contacts, the physics step.
void BM_FlightFrame(benchmark::State& state) {
  skarvel::test::Harness h(
      {.startScene = "world_1",
       .seed = 3,
       .settingsFile = {{"RateAppInAppStore", true}, {"soundOn", false}, {"musicOn", false}}});
  h.waitMs(1100);
  h.tap(740, 420);  // GO
  h.touch(eng::TouchPhase::Began, 740, 420);
  for (auto _ : state) h.frames(1);
}
BENCHMARK(BM_FlightFrame);

// Drawing the whole screen with the software renderer, as a screenshot or a score picture does.
void BM_DrawScreen(benchmark::State& state) {
  skarvel::test::Harness h(
      {.startScene = "world_1", .seed = 3, .settingsFile = {{"RateAppInAppStore", true}}});
  h.frames(2);
  auto file = h.dataDir() / "bench.png";
  for (auto _ : state) h.engine().screenshot(file);
}
BENCHMARK(BM_DrawScreen)->Unit(benchmark::kMillisecond);

}  // namespace
