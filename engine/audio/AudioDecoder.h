#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Decoded sound, before it becomes a clip.
struct DecodedAudio {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int sampleRate = 0;
};

// Reads sound files. Each call returns false with `error` set when the file is not what it
// should be; nothing is thrown.
class AudioDecoder {
  public:
    // RIFF WAVE: PCM 8, 16, 24 or 32 bits, or 32-bit float; mono or stereo.
    static bool DecodeWav(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error);
    // Ogg Vorbis, through the engine's media decoder; more than two channels are folded to two.
    static bool DecodeVorbis(const std::string& path, DecodedAudio& out, std::string& error);
};

}  // namespace engine
