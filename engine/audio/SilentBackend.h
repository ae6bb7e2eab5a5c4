#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// No device (headless runs, CI): hands out ids and plays nothing. The audio system keeps the
// voices' state on the game clock either way, so the game cannot tell the difference.
class SilentBackend : public AudioBackend {
  public:
    bool audible() const override { return false; }
    const char* name() const override { return "silent"; }
    uint32_t CreateBuffer(const AudioClip&) override { return ++lastBuffer_; }
    void DestroyBuffer(uint32_t) override {}
    uint32_t StartVoice(uint32_t, const VoiceParams&) override { return ++lastVoice_; }
    void UpdateVoice(uint32_t, const VoiceParams&) override {}
    void StopVoice(uint32_t) override {}
    void SetListener(const ListenerParams&) override {}
    void SetPaused(bool) override {}

  private:
    uint32_t lastBuffer_ = 0;
    uint32_t lastVoice_ = 0;
};

}  // namespace engine
