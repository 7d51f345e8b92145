#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/defaults.h"
#include "settings/store.h"

namespace {

namespace fs = std::filesystem;
using skarvel::settings::defaultRecord;
using skarvel::settings::Store;
namespace settings = skarvel::settings;

// Saves land beside the build, on the disk the game's documents directory would use.
fs::path benchDir(const char* name) {
  fs::path dir =
      fs::current_path() / ("skarvel-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  size_t k = std::min(v.size() - 1, size_t(p * double(v.size())));
  std::nth_element(v.begin(), v.begin() + long(k), v.end());
  return v[k];
}

// Arg 0: as the game saves; arg 1: fdatasync before the swap, for comparison. Wall time per save, the
// figure a frame pays; each save is checked to have reached the file.
void BM_SettingsSave(benchmark::State& state) {
  const fs::path dir = benchDir("save");
  Store store(dir);
  store.record() = defaultRecord();
  store.setSyncOnSave(state.range(0) != 0);
  std::vector<double> us;
  int coin = 0;
  for (auto _ : state) {
    store.record().set("Coin", ++coin);
    auto t0 = std::chrono::steady_clock::now();
    bool ok = store.save();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    us.push_back(s * 1e6);
    if (!ok) {
      state.SkipWithError("a save failed");
      break;
    }
  }
  std::optional<settings::Record> back = store.load();
  if (!back || back->numberOr("Coin", -1) != coin) state.SkipWithError("the last save is not in the file");
  state.counters["median_us"] = percentile(us, 0.5);
  state.counters["p99_us"] = percentile(us, 0.99);
  state.counters["max_us"] = us.empty() ? 0 : *std::max_element(us.begin(), us.end());
  fs::remove_all(dir);
}
BENCHMARK(BM_SettingsSave)->ArgName("sync")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Arg: keys in the file beyond the default record; 50,000 of them make a file of about 1 MB, under the cap.
void BM_SettingsLoad(benchmark::State& state) {
  const fs::path dir = benchDir("load");
  Store store(dir);
  store.record() = defaultRecord();
  for (int i = 0; i < state.range(0); ++i) store.record().set("k" + std::to_string(i), i);
  store.save();
  for (auto _ : state) benchmark::DoNotOptimize(store.load());
  fs::remove_all(dir);
}
BENCHMARK(BM_SettingsLoad)->ArgName("extra_keys")->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
