// The background music: 32 s (16 bars at 120 bpm) of synth-pop in A minor, made note by note.
//
// The loop has to survive decoders that add a few ms of silence at the ends of an MP3, so the last
// beat is a break in which every voice dies away, and the first note fades in over a few ms: any gap
// at the loop point falls between two silences and cannot click.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "audio.h"
#include "generators.h"

namespace artgen {

// Encodes two channels as constant bit rate MP3. Both must have the same length, since the loop
// takes its count from left. The order is fixed: settings, init, encode, flush, tag. LAME errors
// are thrown.
std::vector<uint8_t> EncodeMp3(const std::vector<float>& left, const std::vector<float>& right, int rate,
                               int kbps) {
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_out_samplerate(lame, rate);
  lame_set_num_channels(lame, 2);
  lame_set_brate(lame, kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_quality(lame, 2);
  lame_set_bWriteVbrTag(lame, 1);            // the Info tag: decoders use it to trim delay and padding
  lame_set_write_id3tag_automatic(lame, 0);  // no tags, nothing that could vary
  if (lame_init_params(lame) < 0) throw std::runtime_error("lame_init_params failed");
  std::vector<uint8_t> out;
  const int chunk = 8192;
  // LAME's worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes here.
  std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
  for (size_t at = 0; at < left.size(); at += chunk) {
    // The last chunk is shorter. The 1411200 samples of the music make 172 full chunks and one of
    // 2176.
    int n = static_cast<int>(std::min<size_t>(chunk, left.size() - at));
    int got = lame_encode_buffer_ieee_float(lame, left.data() + at, right.data() + at, n, buf.data(),
                                            static_cast<int>(buf.size()));
    if (got < 0) throw std::runtime_error("lame_encode_buffer failed");
    out.insert(out.end(), buf.begin(), buf.begin() + got);
  }
  // LAME holds samples back between calls; without the flush the end of the music would be
  // missing.
  int got = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
  if (got < 0) throw std::runtime_error("lame_encode_flush failed");
  out.insert(out.end(), buf.begin(), buf.begin() + got);
  unsigned char tag[8192];
  // LAME reserved the first frame for this tag, and can fill it in only after the flush, when the
  // totals are known. It is copied over the start of out, so the length stays the same.
  size_t tag_size = lame_get_lametag_frame(lame, tag, sizeof tag);
  if (tag_size > 0 && tag_size <= out.size()) std::copy(tag, tag + tag_size, out.begin());
  lame_close(lame);
  return out;
}

namespace {

constexpr int kRate = 44100;
constexpr double kBeat = 0.5;  // 120 bpm
constexpr int kBars = 16, kBeats = kBars * 4;
// 64 beats of 0.5 s make 32 s.
constexpr double kLength = kBeats * kBeat;

// Note number to frequency: 69 is 440 Hz and 12 steps double it, so 45 gives 110 Hz.
double Midi(double n) { return 440.0 * std::pow(2.0, (n - 69) / 12); }

// The stereo mix that all voices add to. Sums may exceed 1 here; MakeMusic scales them at the end.
struct Mixer {
  std::vector<float> l, r;
  Mixer() : l(static_cast<size_t>(kLength * kRate)), r(static_cast<size_t>(kLength * kRate)) {}
  void Add(size_t i, double s, double pan) {  // pan -1 left .. 1 right
    // Whatever runs past the end is dropped, not wrapped to the start, so tails and echoes need no
    // length checks of their own.
    if (i >= l.size()) return;
    // Equal-power panning: the squares of the two gains add up to 1. Pan 0 gives 0.707 on both
    // sides, pan -1 gives 1 and 0.
    l[i] += static_cast<float>(s * std::cos((pan + 1) * M_PI / 4));
    r[i] += static_cast<float>(s * std::sin((pan + 1) * M_PI / 4));
  }
};

// Beat to sample index; one beat is 22050 samples.
size_t At(double beat) { return static_cast<size_t>(beat * kBeat * kRate); }

void Kick(Mixer& m, double beat, double vel) {
  double phase = 0;
  for (size_t k = 0; k < static_cast<size_t>(0.35 * kRate); ++k) {
    double t = static_cast<double>(k) / kRate;
    // The pitch falls from 135 Hz towards 45 Hz. The phase is summed step by step because the
    // frequency keeps changing.
    phase += 2 * M_PI * (45 + 90 * std::exp(-t * 30)) / kRate;
    // The 3 ms ramp starts the hit from zero, so it does not click.
    double env = std::exp(-t * 9) * std::min(1.0, t / 0.003);
    m.Add(At(beat) + k, vel * 0.9 * env * std::sin(phase), 0);
  }
}

void Snare(Mixer& m, Rng& rng, double beat, double vel) {
  double hp = 0, prev = 0;
  for (size_t k = 0; k < static_cast<size_t>(0.22 * kRate); ++k) {
    double t = static_cast<double>(k) / kRate;
    double n = rng.Uniform(-1, 1);
    // A one-pole high-pass takes the rumble out of the noise; a 185 Hz tone that dies faster adds
    // the drum's body.
    hp = 0.8 * (hp + n - prev);
    prev = n;
    double env = std::exp(-t * 20) * std::min(1.0, t / 0.002);
    double body = std::sin(2 * M_PI * 185 * t) * std::exp(-t * 30);
    m.Add(At(beat) + k, vel * env * (0.45 * hp + 0.5 * body), 0.1);
  }
}

void Hat(Mixer& m, Rng& rng, double beat, double vel) {
  double hp = 0, prev = 0;
  for (size_t k = 0; k < static_cast<size_t>(0.06 * kRate); ++k) {
    double t = static_cast<double>(k) / kRate;
    double n = rng.Uniform(-1, 1);
    // The smaller factor than in Snare cuts more of the lows, which leaves a thin hiss.
    hp = 0.6 * (hp + n - prev);
    prev = n;
    double env = std::exp(-t * 70) * std::min(1.0, t / 0.001);
    m.Add(At(beat) + k, vel * 0.22 * env * hp, 0.35);
  }
}

// A band-limited-ish saw: a few harmonics are plenty at these pitches and keep it soft.
double Saw(double ph, int harmonics) {
  double s = 0;
  for (int h = 1; h <= harmonics; ++h) s += std::sin(ph * h) / h;
  return s * 0.6;
}

void Bass(Mixer& m, double beat, double len, double note) {
  double f = Midi(note), lp = 0;
  // Runs 40 ms beyond the written length. An eighth with len 0.45 lasts 0.265 s and overlaps the
  // next one, 0.25 s later, by 15 ms.
  size_t n = static_cast<size_t>((len * kBeat + 0.04) * kRate);
  for (size_t k = 0; k < n; ++k) {
    double t = static_cast<double>(k) / kRate;
    // The last factor fades the final 30 ms to nearly zero, so cutting the note off makes no
    // click.
    double env = std::min(1.0, t / 0.004) * std::exp(-t * 3) * std::min(1.0, (n - k) / (0.03 * kRate));
    // Adds a sine an octave below; the low-pass on the next line then softens the sum.
    double s = Saw(2 * M_PI * f * t, 6) + 0.5 * std::sin(2 * M_PI * f * 0.5 * t);
    lp += 0.25 * (s - lp);
    m.Add(At(beat) + k, 0.32 * env * lp, -0.05);
  }
}

// Plays each note twice, tuned 0.4 % down on the left and up on the right. The slow beating
// between the two gives the pad its width.
void Pad(Mixer& m, double beat, double len, const std::vector<double>& notes) {
  size_t n = static_cast<size_t>((len * kBeat) * kRate);
  const double rel = 0.25 * kRate;
  for (double note : notes) {
    double f = Midi(note);
    for (int side = -1; side <= 1; side += 2) {
      double lp = 0;
      double det = 1 + side * 0.004;
      for (size_t k = 0; k < n; ++k) {
        double t = static_cast<double>(k) / kRate;
        double env = std::min(1.0, t / 0.25) * std::min(1.0, (n - k) / rel);
        double s = Saw(2 * M_PI * f * det * t, 5);
        lp += 0.08 * (s - lp);
        m.Add(At(beat) + k, 0.045 * env * lp, side * 0.6);
      }
    }
  }
}

void Pluck(Mixer& m, double beat, double note, double pan, double vel) {
  double f = Midi(note);
  size_t n = static_cast<size_t>(0.2 * kRate);
  for (size_t k = 0; k < n; ++k) {
    double t = static_cast<double>(k) / kRate;
    // After 0.2 s the decay is down to about 1 %, so this voice has no release ramp.
    double env = std::min(1.0, t / 0.002) * std::exp(-t * 22);
    // tanh flattens the sine's peaks into something close to a square wave.
    double sq = std::tanh(4 * std::sin(2 * M_PI * f * t));
    m.Add(At(beat) + k, vel * 0.07 * env * sq, pan);
  }
}

void Lead(Mixer& m, double beat, double len, double note) {
  double f = Midi(note), ph = 0;
  size_t n = static_cast<size_t>((len * kBeat) * kRate);
  for (size_t k = 0; k < n; ++k) {
    double t = static_cast<double>(k) / kRate;
    // Vibrato of 0.6 % at 5.5 Hz, which grows over the first 0.3 s so that the note starts in
    // tune.
    double vib = 1 + 0.006 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t / 0.3);
    ph += 2 * M_PI * f * vib / kRate;
    double env =
        std::min(1.0, t / 0.01) * (0.75 + 0.25 * std::exp(-t * 6)) * std::min(1.0, (n - k) / (0.05 * kRate));
    // asin of sin is a triangle wave, and 2 / pi scales it to -1..1; a rounded square is mixed in.
    double s = 0.6 * (2 / M_PI) * std::asin(std::sin(ph)) + 0.4 * std::tanh(2 * std::sin(ph));
    m.Add(At(beat) + k, 0.14 * env * s, 0.15);
    // a soft echo one beat and a half later, on the other side
    m.Add(At(beat + 1.5) + k, 0.04 * env * s, -0.5);
  }
}

struct Chord {
  double bass;
  std::vector<double> tones;
};

}  // namespace

void MakeMusic(Registry& reg) {
  Mixer m;
  // The fixed seed repeats the same noise on each run. Snare and Hat draw from it in turn, so an
  // added hit changes the noise of all later ones.
  Rng rng(2024);
  // A minor, F, C and G, one per bar, as MIDI notes. The arpeggio indexes tones up to 2, so each
  // chord needs three.
  const Chord chords[4] = {{45, {57, 60, 64}}, {41, {53, 57, 60}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = chords[bar % 4];
    double b0 = bar * 4;
    // In the last bar the parts stop early, which leaves beat 63 to 64 free for tails.
    bool last = bar == kBars - 1;
    // pad on every bar; the last one lets go early for the break
    Pad(m, b0, last ? 3.0 : 4.0, c.tones);
    // bass: eighths, root and octave
    for (int e = 0; e < (last ? 6 : 8); ++e) Bass(m, b0 + e * 0.5, 0.45, c.bass + ((e % 4 == 3) ? 12 : 0));
    // drums come in with bar 3
    if (bar >= 2) {
      for (int k : {0, 2}) Kick(m, b0 + k, 1.0);
      // An extra kick half a beat before the next bar, in every second bar.
      if (bar % 2 == 1 && !last) Kick(m, b0 + 3.5, 0.7);
      Snare(m, rng, b0 + 1, 0.9);
      if (!last) Snare(m, rng, b0 + 3, 0.9);
      for (int e = 0; e < (last ? 6 : 8); ++e) Hat(m, rng, b0 + e * 0.5, e % 2 ? 0.6 : 1.0);
      if (last)
        for (double f : {2.5, 2.75}) Snare(m, rng, b0 + f, 0.6);
    }
    // arpeggio from bar 5
    if (bar >= 4) {
      const double pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int s = 0; s < (last ? 12 : 16); ++s) {
        // Plays an octave above the chord, and the second half of odd bars another octave up: bar
        // 5, s = 8 gives 53 + 12 + 12 = 77.
        double note = c.tones[static_cast<size_t>(pattern[s % 8])] + 12 + (s >= 8 ? 12 : 0) * (bar % 2);
        Pluck(m, b0 + s * 0.25, note, (s % 2) ? 0.45 : -0.45, s % 4 == 0 ? 1.0 : 0.7);
      }
    }
  }
  // the tune, from bar 9
  struct Note {
    // beat counts from the start of the loop, so 32 is the start of bar 9.
    double beat, len, midi;
  };
  const Note tune[] = {{32, 1, 76},     {33, 0.5, 74},   {33.5, 0.5, 72}, {34, 1.5, 69},  {35.5, 0.5, 72},
                       {36, 1, 72},     {37, 0.5, 74},   {37.5, 0.5, 76}, {38, 1.5, 77},  {39.5, 0.5, 76},
                       {40, 1, 76},     {41, 1, 74},     {42, 1, 72},     {43, 1, 67},    {44, 1.5, 71},
                       {45.5, 0.5, 72}, {46, 2, 74},     {48, 1, 81},     {49, 0.5, 79},  {49.5, 0.5, 76},
                       {50, 1, 79},     {51, 1, 76},     {52, 1, 77},     {53, 0.5, 76},  {53.5, 0.5, 74},
                       {54, 1.5, 72},   {55.5, 0.5, 74}, {56, 1, 76},     {57, 1, 79},    {58, 1, 84},
                       {59, 1, 79},     {60, 1, 79},     {61, 0.5, 74},   {61.5, 0.5, 71}};
  // Shortening by 5 % separates the notes. The last echo ends at 61.5 + 1.5 + 0.475 = 63.475
  // beats, just before the final fade starts at 63.5.
  for (const Note& n : tune) Lead(m, n.beat, n.len * 0.95, n.midi);

  // master: gentle saturation, a fade-in of a few ms and the last tails faded to silence
  float peak = 0;
  // One peak for both channels keeps the stereo balance. The peak must be known before the loop
  // below starts to overwrite the samples.
  for (size_t i = 0; i < m.l.size(); ++i) peak = std::max({peak, std::fabs(m.l[i]), std::fabs(m.r[i])});
  const size_t n = m.l.size(), fade_in = kRate / 200, fade_out = kRate / 4;
  std::vector<float> mono(n);
  for (size_t i = 0; i < n; ++i) {
    // The gain is 0 at the first and last sample, with ramps of 220 samples (5 ms) and 11025 (0.25
    // s).
    double g = std::min(1.0, static_cast<double>(i) / fade_in) *
               std::min(1.0, static_cast<double>(n - 1 - i) / fade_out);
    // The peak comes out at 0.85, while half the peak becomes about 0.55, so quieter parts are
    // lifted relative to loud ones.
    m.l[i] = static_cast<float>(std::tanh(1.2 * m.l[i] / peak) / std::tanh(1.2) * 0.85 * g);
    m.r[i] = static_cast<float>(std::tanh(1.2 * m.r[i] / peak) / std::tanh(1.2) * 0.85 * g);
    mono[i] = 0.5f * (m.l[i] + m.r[i]);
  }
  reg.Sound("sound/backgroundMusic.mp3", EncodeMp3(m.l, m.r, kRate, 160), mono, kLength);
}

}  // namespace artgen
