#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct PlatformLog;
using SoundId = int;

struct PlayOptions {
  int channel = -1;  // -1: any free channel
  int loops = 0;     // -1: without end
  int fadeInMs = 0;
};

// The device side: SDL_mixer when there is a sound device, silence otherwise.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool loadSound(SoundId id, const std::string& path) = 0;
  virtual bool loadStream(SoundId id, const std::string& path) = 0;
  virtual void play(SoundId id, const PlayOptions& o) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void stop(int channel) = 0;  // -1 stops all
};
std::unique_ptr<AudioBackend> makeSilentAudio();
// Falls back to silence (with one console line) when no device opens.
std::unique_ptr<AudioBackend> makeMixerAudio();

// Effects are loaded whole; music is streamed. Channel 1 is kept for the music stream.
class Audio {
 public:
  Audio(std::unique_ptr<AudioBackend> b, PlatformLog& log) : backend_(std::move(b)), log_(log) {}
  void setDir(std::string dir) { dir_ = std::move(dir); }
  // A file that is not there prints one console line and the sound plays silently.
  SoundId loadSound(const std::string& file);
  SoundId loadStream(const std::string& file);
  void play(SoundId id, const PlayOptions& o = {});
  void pause(int channel);
  void resume(int channel);
  void stop(int channel = -1);
  const std::string& fileOf(SoundId id) const;

 private:
  struct Entry {
    std::string file;
    bool stream;
    bool missing;  // not on disk at load: one console line, then silence
  };
  SoundId load(const std::string& file, bool stream);
  std::unique_ptr<AudioBackend> backend_;
  PlatformLog& log_;
  std::string dir_ = "assets";
  std::vector<Entry> sounds_;
};

}  // namespace eng
