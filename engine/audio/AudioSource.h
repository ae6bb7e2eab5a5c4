#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioSourceDef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AudioClip;

// A place sounds come from: one main voice for `clip` (Play, Stop, loop) and any number of
// one-shots on top. Settings are the public fields of AudioSourceDef, read every frame, so
// `source.volume = 0.25f` takes effect in the same frame. The source's state runs on the game
// clock whether or not a sound device is present.
class AudioSource : public Component, public AudioSourceDef {
  public:
    explicit AudioSource(const AudioSourceDef& def = {}) : AudioSourceDef(def) {}
    ~AudioSource() override;

    // Plays `clip` from its beginning; a source already playing it starts over. No clip: nothing.
    void Play();
    // Plays another clip over whatever plays, at volume × volumeScale. Several overlap.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // Stops the main voice and every one-shot.
    void Stop();
    // The main voice or a one-shot is sounding.
    bool isPlaying() const;
    // Seconds into the main voice's clip (0 when it is not playing).
    float time() const;

    // Plays `clip` once at a world position from a temporary object "One shot audio", fully 3D,
    // destroyed when the clip has played.
    static void PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                float volume = 1);

    // The gain this source gives a sound heard at `distance` metres (volume, mute, roll-off and
    // spatial blend; the master volume comes on top).
    float GainAt(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

    // Audio system use.
    uint32_t mainVoice = 0;  // 0: none
    Vec3 lastPosition{0};    // for the velocity behind the Doppler shift
    int64_t lastPositionFrame = -1;
};

}  // namespace engine
