#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/platform_log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Counts what reaches the device, to show a missing file never does.
class CountingAudio : public AudioBackend {
 public:
  // Keeps a reference to the caller's counter, which must outlive the Audio that owns this object.
  explicit CountingAudio(int& plays) : plays_(plays) {}
  // Reports success for anything, so a missing file has to be noticed before the device is asked.
  bool loadSound(SoundId, const std::string&) override { return true; }
  bool loadStream(SoundId, const std::string&) override { return true; }
  void play(SoundId, const PlayOptions&) override { ++plays_; }
  void pause(int) override {}
  void resume(int) override {}
  void stop(int) override {}

 private:
  int& plays_;
};

TEST(Audio, MissingSoundsSayWhichOnceAndPlaySilently) {
  const fs::path dir = fs::temp_directory_path() / ("skarvel-audio-" + std::to_string(::getpid()));
  for (bool withFolder : {false, true}) {
    SCOPED_TRACE(withFolder ? "sound folder without the file" : "no sound folder");
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (withFolder) {
      fs::create_directories(dir / "sound");
      std::ofstream(dir / "sound" / "coin.wav") << "RIFF";
    }
    std::vector<std::string> lines;
    // The tap is in place for the loads alone. It writes to lines by reference, so the old one is
    // put back before lines goes out of scope.
    LogTap old = setLogTap([&](LogLevel, const std::string& l) { lines.push_back(l); });
    PlatformLog log;
    int plays = 0;
    Audio audio(std::make_unique<CountingAudio>(plays), log);
    audio.setDir(dir.string());
    SoundId coin = audio.loadSound("sound/coin.wav");
    SoundId bomb = audio.loadSound("sound/bomb.wav");
    audio.loadSound("sound/bomb.wav");  // the same file twice, as the game loads it
    SoundId music = audio.loadStream("sound/backgroundMusic.mp3");
    setLogTap(std::move(old));

    std::vector<std::string> want;
    if (!withFolder)
      want.push_back("Sound not found: " + dir.string() + "/sound/coin.wav; playing on without it");
    want.push_back("Sound not found: " + dir.string() + "/sound/bomb.wav; playing on without it");
    want.push_back("Sound not found: " + dir.string() + "/sound/backgroundMusic.mp3; playing on without it");
    EXPECT_EQ(lines, want);

    audio.play(coin);
    audio.play(bomb);
    audio.play(music, {1, -1, 5000});
    audio.pause(1);
    // Three plays were asked for, and coin.wav is the one file that can exist.
    EXPECT_EQ(plays, withFolder ? 1 : 0);
    // Effects are noted even when they are silent; the music stream is not among them.
    EXPECT_EQ(log.effects, (std::vector<std::string>{"sound/coin.wav", "sound/bomb.wav"}));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace eng
