#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sound data in memory: 16-bit samples, interleaved when stereo. Loaded from WAV or Ogg Vorbis
// files, or made from samples in code. Shared: sources and voices hold it by shared_ptr, so a
// clip outlives every voice playing it.
class AudioClip {
  public:
    // A clip by asset name ("button_click", found as sounds/button_click.wav or .ogg under the
    // game's asset folder), by a path relative to that folder ("sounds/door_creak.wav") or by an
    // absolute path. Loaded once per engine: the engine's audio system keeps what it loaded
    // (without one, every call reads the file). A missing or unreadable file, or one that is
    // not audio, gets one warning naming it and yields null (which plays nothing).
    static std::shared_ptr<AudioClip> Load(const std::string& nameOrPath);
    // A clip from samples (tests, sounds made in code). channels 1 or 2, sampleRate in Hz.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate);
    // Where asset names are looked up: the build's asset folder unless set (tests).
    static std::string assetDirectory();
    static void SetAssetDirectory(std::string dir);
    // Forgets the clips loaded so far (the next Load reads the file again).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }  // file stem, as "sound" events name it
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }                    // Hz
    int64_t samples() const { return frames_; }                      // per channel
    double length() const { return double(frames_) / sampleRate_; }  // seconds
    const std::vector<int16_t>& data() const { return data_; }

  private:
    AudioClip(std::string name, std::vector<int16_t> data, int channels, int sampleRate);

    std::string name_;
    std::vector<int16_t> data_;
    int channels_ = 1;
    int sampleRate_ = 44100;
    int64_t frames_ = 0;
};

}  // namespace engine
