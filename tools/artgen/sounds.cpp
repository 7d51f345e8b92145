// The three sound effects, synthesised: a coin chime, a falling laser zap and a bomb.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio.h"
#include "generators.h"

namespace artgen {

std::vector<uint8_t> EncodeWav(const std::vector<float>& mono, int rate) {
  auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  };
  auto u16 = [](std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
  };
  std::vector<uint8_t> out;
  uint32_t data = static_cast<uint32_t>(mono.size() * 2);
  for (char ch : std::string("RIFF")) out.push_back(ch);
  u32(out, 36 + data);
  for (char ch : std::string("WAVEfmt ")) out.push_back(ch);
  u32(out, 16);
  u16(out, 1);  // PCM
  u16(out, 1);  // mono
  u32(out, rate);
  u32(out, rate * 2);
  u16(out, 2);
  u16(out, 16);
  for (char ch : std::string("data")) out.push_back(ch);
  u32(out, data);
  for (float s : mono)
    u16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  return out;
}

namespace {

constexpr int kRate = 44100;

// Short fades at both ends so an effect never starts or stops with a click.
void Edges(std::vector<float>& v, double in_s = 0.002, double out_s = 0.01) {
  size_t a = static_cast<size_t>(in_s * kRate), b = static_cast<size_t>(out_s * kRate);
  for (size_t i = 0; i < a && i < v.size(); ++i) v[i] *= static_cast<float>(i) / a;
  for (size_t i = 0; i < b && i < v.size(); ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / b;
}

void Normalise(std::vector<float>& v, float peak) {
  float m = 0;
  for (float s : v) m = std::max(m, std::fabs(s));
  if (m > 0)
    for (float& s : v) s *= peak / m;
}

std::vector<float> Coin() {
  // Two bell partial stacks a fourth apart (B5 then E6), the second struck 70 ms later.
  const double dur = 0.42;
  std::vector<float> v(static_cast<size_t>(dur * kRate));
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / kRate, s = 0;
    for (auto [f, at] : {std::pair{987.77, 0.0}, std::pair{1318.51, 0.07}}) {
      double u = t - at;
      if (u < 0) continue;
      double env = std::exp(-u * 9) * std::min(1.0, u / 0.002);
      s += env * (std::sin(2 * M_PI * f * u) + 0.35 * std::sin(2 * M_PI * f * 2.76 * u) * std::exp(-u * 20) +
                  0.2 * std::sin(2 * M_PI * f * 5.4 * u) * std::exp(-u * 40));
    }
    v[i] = static_cast<float>(s);
  }
  Normalise(v, 0.8f);
  Edges(v);
  return v;
}

std::vector<float> Laser() {
  // A bright square-ish tone sweeping down from 1800 Hz to 180 Hz, with a fast decay.
  const double dur = 0.28;
  std::vector<float> v(static_cast<size_t>(dur * kRate));
  double phase = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = 180 + 1620 * std::exp(-t * 14);
    phase += 2 * M_PI * f / kRate;
    double tone = std::tanh(3 * std::sin(phase)) * 0.7 + 0.3 * std::sin(phase * 0.5);
    double env = std::exp(-t * 11) * std::min(1.0, t / 0.003);
    v[i] = static_cast<float>(tone * env);
  }
  Normalise(v, 0.7f);
  Edges(v);
  return v;
}

std::vector<float> Bomb() {
  // A burst of filtered noise over a low, falling rumble that dies away over about 1.6 s.
  const double dur = 1.7;
  std::vector<float> v(static_cast<size_t>(dur * kRate));
  Rng rng(4242);
  double lp1 = 0, lp2 = 0, rumble_phase = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double n = rng.Uniform(-1, 1);
    // the cutoff closes as the blast fades: crack first, then a dull roar
    double k = 0.05 + 0.5 * std::exp(-t * 10);
    lp1 += k * (n - lp1);
    lp2 += 0.02 * (lp1 - lp2);
    double burst = lp1 * std::exp(-t * 5.5) * 1.2 + lp2 * 6 * std::exp(-t * 2.2);
    double f = 38 + 50 * std::exp(-t * 3);
    rumble_phase += 2 * M_PI * f / kRate;
    double rumble = std::sin(rumble_phase) * std::exp(-t * 2.4) * 0.9;
    double attack = std::min(1.0, t / 0.004);
    v[i] = static_cast<float>((burst + rumble) * attack);
  }
  Normalise(v, 0.9f);
  Edges(v, 0.002, 0.08);
  return v;
}

}  // namespace

void MakeSounds(Registry& reg) {
  for (auto [name, wave] : {std::pair{"sound/coin.wav", Coin()}, std::pair{"sound/laser.wav", Laser()},
                            std::pair{"sound/bomb.wav", Bomb()}}) {
    double secs = static_cast<double>(wave.size()) / kRate;
    reg.Sound(name, EncodeWav(wave, kRate), wave, secs);
  }
}

}  // namespace artgen
