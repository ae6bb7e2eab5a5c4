/*
 * Connects a component to the voices that AudioSystem runs for it. The source keeps only the id of
 * its main voice; whether and how far something plays is asked of the system. Without a system,
 * playing does nothing and queries answer as if silent. The system in turn calls GainAt for the
 * loudness of each voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    if (AudioSystem* audio = AudioSystem::instance()) audio->StopVoicesOf(*this);
}

void AudioSource::Play() {
    AudioSystem* audio = AudioSystem::instance();
    if (!audio || !clip) return;
    if (!isActiveAndEnabled()) {
        Log::WarningOnce(
            "audio-inactive/" + std::to_string(instanceId()),
            "audio source \"" + gameObject().name() + "\" is switched off and cannot play");
        return;
    }
    // If the old voice has already ended, its id matches no live voice and this does nothing.
    audio->StopVoice(mainVoice);  // a playing channel starts over
    mainVoice = audio->StartVoice(*this, clip, false, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    AudioSystem* audio = AudioSystem::instance();
    if (!audio || !oneShot || !isActiveAndEnabled()) return;
    // The id is not kept, so a one-shot can be stopped from here only together with all the
    // source's voices. Negative scales become 0; scales above 1 pass.
    audio->StartVoice(*this, oneShot, true, std::max(0.0f, volumeScale));
}

void AudioSource::Stop() {
    if (AudioSystem* audio = AudioSystem::instance()) audio->StopVoicesOf(*this);
    mainVoice = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::instance();
    return audio && audio->HasVoicesOf(*this);
}

float AudioSource::time() const {
    AudioSystem* audio = AudioSystem::instance();
    return audio ? static_cast<float>(audio->VoiceTime(mainVoice)) : 0.0f;
}

float AudioSource::GainAt(float distance) const {
    if (mute) return 0;
    const float v = std::clamp(volume, 0.0f, 1.0f);
    const float lo = std::max(0.0f, minDistance);
    // Keeping hi at or above lo means the roll-off branch runs only when hi is greater than lo, so
    // its division is never by zero.
    const float hi = std::max(lo, maxDistance);
    float rolled = 1;
    if (distance >= hi) {
        rolled = 0;
    } else if (distance > lo) {
        // With distances 1 and 11, a sound at 6 metres gets 1 - 5/10 = 0.5 linearly and 1/6
        // logarithmically.
        rolled = rolloff == AudioRolloff::Linear ? 1 - (distance - lo) / (hi - lo)
                                                 : (lo > 0 ? lo / distance : 0);
    }
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    // The blend mixes full volume with the rolled-off one: volume 0.8, blend 0.5 and roll-off 0.5
    // give 0.8 * (0.5 + 0.25) = 0.6.
    return v * ((1 - blend) + blend * rolled);
}

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vec3& position,
                                  float volume) {
    if (!clip) return;
    GameObject& holder = CreateGameObject("One shot audio");
    holder.transform().SetPosition(position);
    AudioSourceDef def;
    def.clip = clip;
    def.volume = volume;
    def.spatialBlend = 1;
    AudioSource& source = holder.AddComponent<AudioSource>(def);
    source.Play();
    // The definition above leaves pitch at 1 and looping off, so the clip's length is also the
    // voice's running time.
    Destroy(holder, clip->length());
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
