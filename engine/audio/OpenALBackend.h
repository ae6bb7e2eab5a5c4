#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// OpenAL Soft: the default sound device, or a loopback device that renders the same mixer
// into memory on demand (tests check real samples with it).
class OpenALBackend : public AudioBackend {
  public:
    // The default device; null when there is none.
    static std::unique_ptr<OpenALBackend> OpenDevice();
    // A loopback device: stereo 32-bit float frames at `sampleRate` Hz, made by Render.
    static std::unique_ptr<OpenALBackend> OpenLoopback(int sampleRate = 48000);

    ~OpenALBackend() override;

    bool audible() const override { return true; }
    const char* name() const override { return loopback_ ? "loopback" : "device"; }
    void Activate() override { MakeCurrent(); }
    uint32_t CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(uint32_t buffer) override;
    uint32_t StartVoice(uint32_t buffer, const VoiceParams& params) override;
    void UpdateVoice(uint32_t voice, const VoiceParams& params) override;
    void StopVoice(uint32_t voice) override;
    void SetListener(const ListenerParams& params) override;
    void SetPaused(bool paused) override;

    // Loopback only: mixes `frames` stereo frames (left, right interleaved) into `out`.
    void Render(std::vector<float>& out, int frames);
    int sampleRate() const { return sampleRate_; }

  private:
    OpenALBackend() = default;
    // A backend on an opened device with a context of `attributes` (ALCint pairs, 0-ended, or
    // null); closes the device and is null when that fails.
    static std::unique_ptr<OpenALBackend> OnDevice(void* device, const int* attributes);
    bool MakeCurrent();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    bool loopback_ = false;
    int sampleRate_ = 0;
    bool paused_ = false;
    std::vector<uint32_t> freeSources_;  // stopped sources kept for reuse
    std::vector<uint32_t> busySources_;
};

}  // namespace engine
