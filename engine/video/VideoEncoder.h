#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// How a clip is written. The container follows the file name (".mp4").
struct VideoEncoderDef {
    int width = 1280;  // pixels, even
    int height = 720;  // pixels, even
    int framesPerSecond = 30;
    int maxBFrames = 2;    // B-pictures between references; 0 for none
    int keyInterval = 60;  // pictures between key pictures
    bool fast = false;     // fastest settings (tests); otherwise a good-looking clip
    // Sound: 0 for a silent clip. Samples are given as interleaved floats in [-1, 1].
    int sampleRate = 0;  // Hz
    int channels = 2;    // 1 or 2
};

// Writes a clip through FFmpeg: H.264 (yuv420p) where the encoder is present, MPEG-4 Part 2
// otherwise, with AAC sound. Used by the asset generator and by tests that need a clip.
class VideoEncoder {
  public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // False with error() set when the file or an encoder cannot be opened.
    bool Open(const std::string& path, const VideoEncoderDef& def);
    // The next picture: RGBA, `stride` bytes a row, def.width x def.height.
    bool WritePicture(const uint8_t* rgba, int stride);
    // More sound, `frames` sample frames of def.channels interleaved floats.
    bool WriteSound(const float* samples, size_t frames);
    // Flushes both encoders and finishes the file. Nothing is usable before this returns true.
    bool Finish();

    const std::string& codecName() const;  // "libx264" or "mpeg4"
    const std::string& error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
