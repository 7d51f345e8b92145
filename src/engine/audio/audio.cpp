/*
 * Keeps a numbered list of sounds and passes playback on to the back end, noting requests in the
 * platform log on the way. load() gives out the position in sounds_ as the id and hands the back
 * end the same number, so entries must never be removed or reordered. Files missing at load keep
 * their entry, and play() logs them but does not pass them on.
 */
#include "engine/audio/audio.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/device/platform_log.h"

namespace eng {

namespace {
// Reports every load as done and ignores the rest, so Audio checks and logs the same way without a
// device.
class SilentAudio : public AudioBackend {
 public:
  bool loadSound(SoundId, const std::string&) override { return true; }
  bool loadStream(SoundId, const std::string&) override { return true; }
  void play(SoundId, const PlayOptions&) override {}
  void pause(int) override {}
  void resume(int) override {}
  void stop(int) override {}
};
// fileOf() returns a reference, so its answer for an unknown id must outlive the call.
const std::string kNone;
}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudio() { return std::make_unique<SilentAudio>(); }

SoundId Audio::load(const std::string& file, bool stream) {
  SoundId id = SoundId(sounds_.size());
  const std::string path = dir_ + "/" + file;
  // Checked here so the silent back end reports it too; the sound then just does not play.
  std::error_code ec;
  const bool there = std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), R_OK) == 0;
  if (!there) {
    bool reported = false;
    // Looks through earlier entries, so loading the same missing file twice warns once; the new
    // entry is therefore added only afterwards.
    for (const Entry& e : sounds_) reported = reported || (e.file == file && e.missing);
    if (!reported) logWarning("Sound not found: " + path + "; playing on without it");
  }
  sounds_.push_back({file, stream, !there});
  if (there) stream ? backend_->loadStream(id, path) : backend_->loadSound(id, path);
  return id;
}

SoundId Audio::loadSound(const std::string& file) { return load(file, false); }

SoundId Audio::loadStream(const std::string& file) { return load(file, true); }

const std::string& Audio::fileOf(SoundId id) const {
  return id >= 0 && size_t(id) < sounds_.size() ? sounds_[id].file : kNone;
}

void Audio::play(SoundId id, const PlayOptions& o) {
  if (id < 0 || size_t(id) >= sounds_.size()) return;
  const Entry& e = sounds_[id];
  // Streams are logged with their channel, loops and fade, effects by file name alone.
  if (e.stream)
    log_.music.push_back({{"action", "play"},
                          {"file", e.file},
                          {"channel", o.channel},
                          {"loops", o.loops},
                          {"fadein", o.fadeInMs}});
  else
    log_.effects.push_back(e.file);
  if (!e.missing) backend_->play(id, o);
}

void Audio::pause(int channel) {
  log_.music.push_back({{"action", "pause"}, {"channel", channel}});
  backend_->pause(channel);
}

void Audio::resume(int channel) {
  log_.music.push_back({{"action", "resume"}, {"channel", channel}});
  backend_->resume(channel);
}

void Audio::stop(int channel) {
  log_.music.push_back({{"action", "stop"}, {"channel", channel}});
  backend_->stop(channel);
}

}  // namespace eng
