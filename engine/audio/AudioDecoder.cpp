/*
 * Decodes WAV bytes into interleaved signed 16-bit samples, whatever the width in the file.
 * DecodeWav first walks the chunks, noting the format and where the data lies, then checks the
 * format, and converts last. The output is written only after the checks pass, so a rejected WAV
 * leaves it as it was.
 */
#include "engine/audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Assembling the value byte by byte reads little-endian data on any host and needs no alignment.
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t FromFloat(float f) {
    // NaN must be caught first, because clamp would let it through to lround. Otherwise 0.5
    // becomes 16384, and 2.0 is clamped to 32767.
    if (!(f == f)) return 0;  // NaN
    return static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

bool AudioDecoder::DecodeWav(const std::vector<uint8_t>& bytes, DecodedAudio& out,
                             std::string& error) {
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF WAVE header)";
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint32_t size = U32(b + pos + 4);
        const uint8_t* body = b + pos + 8;
        const size_t avail = n - (pos + 8);
        if (std::memcmp(b + pos, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // below.
            if (size < 16 || avail < 16) {
                error = "WAV format chunk is too short";
                return false;
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = static_cast<int>(U32(body + 4));
            bits = U16(body + 14);
            // In the extensible format the real encoding tag is stored further into the chunk, at
            // offset 24.
            if (format == 0xFFFE && size >= 26 && avail >= 26) format = U16(body + 24);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, avail);  // a truncated file keeps what it has
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
        pos += 8 + static_cast<size_t>(size) + (size & 1);
    }
    if (!format) {
        error = "WAV file has no format chunk";
        return false;
    }
    if (!data) {
        error = "WAV file has no data chunk";
        return false;
    }
    if (channels < 1 || channels > 2) {
        error = "WAV file has " + std::to_string(channels) + " channels (1 or 2 are played)";
        return false;
    }
    // A rate too large for int turns negative in the cast above and is rejected here too.
    if (rate < 1000 || rate > 192000) {
        error = "WAV sample rate " + std::to_string(rate) + " Hz is out of range";
        return false;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "WAV encoding " + std::to_string(format) + " at " + std::to_string(bits) +
                " bits is not supported (PCM or 32-bit float)";
        return false;
    }
    const size_t bytesPer = static_cast<size_t>(bits / 8);
    // Only whole frames are kept: 100 bytes of 24-bit stereo hold 33 samples, cut to 32.
    const size_t count = dataSize / bytesPer / channels * channels;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * bytesPer;
        int16_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            v = FromFloat(f);
        } else if (bits == 8) {
            // 8-bit WAV is unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
            // 32512.
            v = static_cast<int16_t>((int(s[0]) - 128) << 8);
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(s));
        } else if (bits == 24) {
            // Wider samples keep their top two bytes: 0x123456 becomes 0x1234.
            v = static_cast<int16_t>(U16(s + 1));
        } else {
            v = static_cast<int16_t>(U16(s + 2));
        }
        out.samples[i] = v;
    }
    out.channels = channels;
    out.sampleRate = rate;
    return true;
}

}  // namespace engine
