#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/video/VideoEncoder.h"

namespace testclips {

// Each picture of a test clip carries its own index as eight bars, one a bit (white for 1),
// big enough to survive compression, so a test can tell which picture it is looking at.
inline constexpr int kBars = 8;

inline void StampPicture(std::vector<uint8_t>& rgba, int width, int height, int index) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int bar = x * kBars / width;
            const bool on = (index >> bar) & 1;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = p[1] = p[2] = on ? 235 : 16;
            p[3] = 255;
        }
    }
}

// Reads the index back from the middle of each bar. `stride` in bytes.
inline int ReadStamp(const uint8_t* rgba, int width, int height) {
    int index = 0;
    const int y = height / 2;
    for (int bar = 0; bar < kBars; ++bar) {
        const int x = (2 * bar + 1) * width / (2 * kBars);
        const uint8_t* p = rgba + (static_cast<size_t>(y) * width + x) * 4;
        if ((p[0] + p[1] + p[2]) / 3 > 128) index |= 1 << bar;
    }
    return index;
}

struct ClipDef {
    int width = 98;  // not a multiple of the decoder's row alignment: padded rows show up
    int height = 54;
    int fps = 24;
    int pictures = 23;
    int bFrames = 2;
    int sampleRate = 0;  // 0: silent
};

// Writes a stamped clip; returns the encoder's error, empty on success.
inline std::string MakeClip(const std::string& path, const ClipDef& clip) {
    engine::VideoEncoderDef def;
    def.width = clip.width;
    def.height = clip.height;
    def.framesPerSecond = clip.fps;
    def.maxBFrames = clip.bFrames;
    def.keyInterval = 12;
    def.fast = true;
    def.sampleRate = clip.sampleRate;
    def.channels = 2;
    engine::VideoEncoder encoder;
    if (!encoder.Open(path, def)) return encoder.error();
    std::vector<uint8_t> rgba;
    const int perPicture = clip.sampleRate > 0 ? clip.sampleRate / clip.fps : 0;
    std::vector<float> tone(static_cast<size_t>(perPicture) * 2);
    int64_t sample = 0;
    for (int i = 0; i < clip.pictures; ++i) {
        StampPicture(rgba, clip.width, clip.height, i);
        if (!encoder.WritePicture(rgba.data(), clip.width * 4)) return encoder.error();
        if (perPicture > 0) {
            for (int s = 0; s < perPicture; ++s, ++sample) {
                const float v =
                    0.3f * std::sin(2.0f * 3.14159265f * 440.0f * sample / clip.sampleRate);
                tone[2 * s] = tone[2 * s + 1] = v;
            }
            if (!encoder.WriteSound(tone.data(), perPicture)) return encoder.error();
        }
    }
    if (!encoder.Finish()) return encoder.error();
    return {};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        for (int n = 0;; ++n) {
            path_ =
                base / ("hh_video_test_" + std::to_string(::getpid()) + "_" + std::to_string(n));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace testclips
