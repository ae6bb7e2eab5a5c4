#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One decoded picture in presentation order.
struct VideoPicture {
    std::vector<uint8_t> rgba;   // width * height * 4 bytes, top row first; empty when skipped
    int width = 0;               // pixels
    int height = 0;              // pixels
    double time = 0.0;           // presentation time, seconds from the start of the clip
    bool bidirectional = false;  // coded as a B-picture (reordered by the decoder)
};

// Reads a video file through FFmpeg: pictures converted to RGBA, sound resampled to 16-bit
// interleaved PCM. Pictures come out in presentation order; at the end of the file the decoder
// is drained so the reordered last pictures of a clip with B-frames are not lost.
class VideoDecoder {
  public:
    struct Options {
        bool audio = true;  // decode the sound track when there is one
        int threads = 1;    // decoding threads; more decode ahead (playback), one starts fastest
    };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens `path` and its best video stream (and audio stream). False with error() set when
    // the file is missing, is not a video, or has no decodable video stream.
    bool Open(const std::string& path, Options options);
    bool Open(const std::string& path) { return Open(path, Options{}); }

    // Seconds; from the container, else the video stream, else 0 when neither knows.
    double duration() const;
    int width() const;         // pixels of the converted pictures (square pixels)
    int height() const;        // pixels
    double frameRate() const;  // pictures a second as the stream declares it; 0 when unknown

    // Decodes the next picture. With `convert` false the pixels are not converted (a picture
    // that is going to be skipped). False at the end of the stream, or on a decoding error
    // (then error() is set).
    bool NextPicture(VideoPicture& out, bool convert = true);

    bool hasAudio() const;
    int sampleRate() const;  // Hz of the PCM handed out; 0 without sound
    int channels() const;    // 1 or 2; 0 without sound
    // Moves the PCM decoded so far (interleaved samples) onto the end of `out`.
    void TakeAudio(std::vector<int16_t>& out);
    // Reads the rest of the file for its sound alone (video packets are passed over undecoded)
    // and moves all of it onto the end of `out`: a short clip's whole track in one go.
    void ReadAllAudio(std::vector<int16_t>& out);

    // Why the last call failed; empty when it did not.
    const std::string& error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
