/*
 * Plays a one-time sting and recurring breaths through two audio sources built in Awake, one
 * positional and one heard alike everywhere. Each enabling sounds the sting and restarts the
 * Breathe loop, which tests the listener's distance once per interval. Awake has to come first,
 * since both sounds are skipped while their sources are unset.
 */
#include "game/characters/GhostPresence.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void GhostPresence::Awake() {
    engine::AudioSourceDef close;
    close.spatialBlend = 1;
    close.maxDistance = nearRange * 1.6f;
    close.rolloff = engine::AudioRolloff::Linear;
    close.dopplerLevel = 0;
    close.volume = nearVolume;
    breath_ = &gameObject().AddComponent<engine::AudioSource>(close);
    engine::AudioSourceDef everywhere;
    everywhere.spatialBlend = 0;
    everywhere.volume = releaseVolume;
    sting_ = &gameObject().AddComponent<engine::AudioSource>(everywhere);
}

void GhostPresence::OnEnable() {
    if (engine::AudioSource* s = sting_.get()) s->PlayOneShot(releaseSound);
    // Stopping first keeps a second enabling from leaving two loops running.
    StopCoroutine("Breathe");
    if (!nearSounds.empty()) StartCoroutine("Breathe", Breathe());
}

engine::Routine GhostPresence::Breathe() {
    for (;;) {
        // The floor keeps a zero or negative interval from looping without a real pause.
        co_await engine::WaitForSeconds(std::max(0.1f, nearEvery));
        const engine::AudioListener* ear = engine::AudioListener::current();
        engine::AudioSource* s = breath_.get();
        if (!ear || !s || nearSounds.empty()) continue;
        // A skipped turn leaves next_ alone, so the same clip is still due.
        if (engine::math::Distance(ear->transform().position(), transform().position()) > nearRange)
            continue;
        s->volume = nearVolume;
        s->PlayOneShot(nearSounds[next_++ % nearSounds.size()]);
    }
}

}  // namespace game
