// Audio file encoders.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

// 16-bit PCM mono WAV.
std::vector<uint8_t> EncodeWav(const std::vector<float>& mono, int rate);
// Constant-bitrate stereo MP3 through LAME, with the Info tag that lets decoders drop the padding.
std::vector<uint8_t> EncodeMp3(const std::vector<float>& left, const std::vector<float>& right, int rate,
                               int kbps);

}  // namespace artgen
