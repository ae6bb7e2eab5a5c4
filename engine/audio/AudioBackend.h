#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

// What a voice sounds like this frame. Gains are final (volume, roll-off and spatial blend
// already applied by the audio system); the backend only mixes and pans.
struct VoiceParams {
    float gain = 1;   // 0..1
    float pitch = 1;  // playback rate, > 0
    bool loop = false;
    bool spatial = false;  // positioned in the world (panned); else at the listener
    Vec3 position{0};      // world, metres
    Vec3 velocity{0};      // metres per second, for the Doppler shift
};

struct ListenerParams {
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    Vec3 velocity{0};
    float gain = 1;  // the master volume
};

// Where voices go: the sound device, a loopback renderer (tests), or nowhere. Ids are the
// backend's own; 0 means none. Third-party types stay in the implementations.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // True when sound actually comes out (or is rendered).
    virtual bool audible() const = 0;
    virtual const char* name() const = 0;
    // Called when the backend becomes the one in use (after the previous one has gone).
    virtual void Activate() {}

    virtual uint32_t CreateBuffer(const AudioClip& clip) = 0;
    virtual void DestroyBuffer(uint32_t buffer) = 0;

    // Starts a voice from the clip's beginning; 0 when no voice is free.
    virtual uint32_t StartVoice(uint32_t buffer, const VoiceParams& params) = 0;
    virtual void UpdateVoice(uint32_t voice, const VoiceParams& params) = 0;
    virtual void StopVoice(uint32_t voice) = 0;

    virtual void SetListener(const ListenerParams& params) = 0;
    // Everything holds while the game clock stands still.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
