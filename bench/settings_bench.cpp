#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/defaults.h"
#include "settings/store.h"

namespace {

namespace fs = std::filesystem;
using skarvel::settings::defaultRecord;
using skarvel::settings::Store;

// Saves land beside the build, on the disk the game's documents directory would use.
fs::path benchDir(const char* name) {
  fs::path dir =
      fs::current_path() / ("skarvel-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Arg 0: rename only; arg 1: fdatasync before the rename.
void BM_SettingsSave(benchmark::State& state) {
  const fs::path dir = benchDir("save");
  Store store(dir);
  store.record() = defaultRecord();
  store.setSyncOnSave(state.range(0) != 0);
  int coin = 0;
  for (auto _ : state) {
    store.record().set("Coin", ++coin);
    benchmark::DoNotOptimize(store.save());
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SettingsSave)->ArgName("sync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
