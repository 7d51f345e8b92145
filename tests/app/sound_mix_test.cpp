// What the game plays, as SDL's disk audio driver writes it: a busy flight (the music with lasers, blasts and
// coins over it) never reaches full scale, where overlapping sounds would clip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "autopilot/autopilot.h"
#include "harness.h"
#include "settings/defaults.h"

namespace skarvel::test {
namespace {

namespace fs = std::filesystem;

TEST(SoundMix, ABusyFlightNeverClips) {
  const fs::path raw = fs::temp_directory_path() / ("skarvel-mix-" + std::to_string(::getpid()) + ".raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  // Twelve seconds of flight at the pace of the sound device, so sounds overlap as they do for a player.
  constexpr int kFrames = 12 * 60;
  size_t effects = 0;
  {
    auto file = nlohmann::json::parse(settings::defaultRecord().json().dump());
    file["RateAppInAppStore"] = true;
    Harness h(HarnessOptions{.startScene = "world_1", .seed = 4, .settingsFile = file, .sound = true});
    Autopilot pilot(h.engine());
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      pilot.tick();
      // A second finger on the gun, five shots a second, so the lasers overlap each other and the blasts.
      if (pilot.flying() && f % 12 == 0) h.tap(56, 420, 9);
      h.frames(1);
      std::this_thread::sleep_until(start + std::chrono::microseconds(int64_t(f + 1) * 1000000 / 60));
    }
    EXPECT_TRUE(pilot.flying());
    effects = h.engine().log.effects.size();
  }
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(raw, std::ios::binary);
  std::vector<int16_t> samples;
  int16_t s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  fs::remove(raw);
  int clipped = 0, peak = 0;
  for (int16_t v : samples) {
    clipped += v == INT16_MAX || v == INT16_MIN;
    peak = std::max(peak, std::abs(int(v)));
  }
  EXPECT_GT(effects, 60u) << "not a busy flight";
  EXPECT_GT(samples.size(), size_t(44100) * 2 * 8) << "the device wrote less than 8 s of sound";
  EXPECT_GT(peak, 8000) << "the mix is close to silent";
  EXPECT_EQ(clipped, 0) << "of " << samples.size() << " samples, peak " << peak;
}

}  // namespace
}  // namespace skarvel::test
