#pragma once

#include <memory>

namespace engine {

class AudioClip;

enum class AudioRolloff {
    Linear,       // full volume up to minDistance, silent from maxDistance, a straight line between
    Logarithmic,  // minDistance / distance, silent beyond maxDistance
};

// The settings of an audio source, with their defaults:
//   AudioSourceDef def; def.spatialBlend = 1; def.maxDistance = 10;
//   object.AddComponent<AudioSource>(def);
struct AudioSourceDef {
    std::shared_ptr<AudioClip> clip;  // what Play plays; null plays nothing
    float volume = 1;                 // 0..1
    float pitch = 1;                  // playback rate [0.01, 4]
    bool loop = false;                // the clip of Play only; one-shots never loop
    bool playOnAwake = false;         // Play whenever the source is enabled
    bool mute = false;
    float spatialBlend = 0;   // 0: heard alike everywhere (music, UI); 1: fully in the world
    float minDistance = 1;    // metres: full volume up to here
    float maxDistance = 500;  // metres: silent from here (linear roll-off)
    AudioRolloff rolloff = AudioRolloff::Linear;
    float dopplerLevel = 1;  // 0: no pitch shift from motion; 1: natural
    // Kept for content that sets them; this engine has no effects chain to bypass.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
};

}  // namespace engine
