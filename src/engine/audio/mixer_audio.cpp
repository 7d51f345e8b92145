#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// SDL_mixer has one music stream; the game plays it on "channel 1", so that channel stands for the music.
constexpr int kMusicChannel = 1;

// Headroom: the music and every effect play at half their level, so the music with two loud effects on top
// still sums below full scale, and what goes past a soft knee is bent down, never cut: a pile of
// overlapping effects gets louder more and more slowly but never clips.
constexpr int kMixVolume = MIX_MAX_VOLUME / 2;
constexpr double kKnee = 0.7 * 32767, kCeiling = 0.97 * 32767;

void SDLCALL limit(void*, Uint8* stream, int len) {
  auto* s = reinterpret_cast<Sint16*>(stream);
  for (int i = 0; i < len / 2; ++i) {
    double v = s[i], a = std::fabs(v);
    if (a <= kKnee) continue;
    double bent = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
    s[i] = Sint16(std::lround(v < 0 ? -bent : bent));
  }
}

class MixerAudio : public AudioBackend {
 public:
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [id, m] : music_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool loadSound(SoundId id, const std::string& path) override {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return logWarning("Sound not loaded: " + path), false;
    chunks_[id] = c;
    return true;
  }
  bool loadStream(SoundId id, const std::string& path) override {
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) return logWarning("Music not loaded: " + path), false;
    music_[id] = m;
    return true;
  }
  void play(SoundId id, const PlayOptions& o) override {
    if (auto it = music_.find(id); it != music_.end()) {
      int loops = o.loops < 0 ? -1 : o.loops + 1;
      Mix_FadeInMusic(it->second, loops, o.fadeInMs);
      return;
    }
    if (auto it = chunks_.find(id); it != chunks_.end()) {
      int ch = o.channel == kMusicChannel ? -1 : o.channel;
      Mix_FadeInChannel(ch, it->second, o.loops, o.fadeInMs);
    }
  }
  void pause(int channel) override { channel == kMusicChannel ? Mix_PauseMusic() : Mix_Pause(channel); }
  void resume(int channel) override { channel == kMusicChannel ? Mix_ResumeMusic() : Mix_Resume(channel); }
  void stop(int channel) override {
    if (channel < 0 || channel == kMusicChannel) Mix_HaltMusic();
    if (channel != kMusicChannel) Mix_HaltChannel(channel);
  }

 private:
  std::map<SoundId, Mix_Chunk*> chunks_;
  std::map<SoundId, Mix_Music*> music_;
};
}  // namespace

std::unique_ptr<AudioBackend> makeMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarning(std::string("No sound device; playing silently (") + SDL_GetError() + ")");
    return makeSilentAudio();
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_AllocateChannels(16);
  Mix_ReserveChannels(2);  // keep 0 and 1 off the free list: 1 belongs to the music
  Mix_Volume(-1, kMixVolume);
  Mix_VolumeMusic(kMixVolume);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && format == AUDIO_S16SYS) Mix_SetPostMix(limit, nullptr);
  return std::make_unique<MixerAudio>();
}

}  // namespace eng
