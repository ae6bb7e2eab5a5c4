/*
 * Builds a throwaway object carrying one audio source, starts it and schedules its removal, with
 * out-of-range settings pulled into range first.
 */
#include "kit/audio/ClipAtPoint.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace kit {

engine::GameObject* PlayClipAt(const std::shared_ptr<engine::AudioClip>& clip,
                               const engine::Vec3& position, const ClipAtPointDef& def) {
    if (!clip) return nullptr;
    engine::GameObject& holder = engine::CreateGameObject("One shot audio");
    holder.transform().SetPosition(position);
    engine::AudioSourceDef source;
    source.clip = clip;
    source.volume = std::clamp(def.volume, 0.0f, 1.0f);
    source.spatialBlend = std::clamp(def.spatialBlend, 0.0f, 1.0f);
    source.pitch = std::clamp(def.pitch, 0.01f, 4.0f);
    source.minDistance = std::max(def.minDistance, 0.0f);
    // Keeps the far limit from falling inside the near one: min 5 with max 2 gives 5 and 5.
    source.maxDistance = std::max(def.maxDistance, source.minDistance);
    source.rolloff = engine::AudioRolloff::Linear;
    holder.AddComponent<engine::AudioSource>(source).Play();
    // The pitch clamp above keeps this divisor above zero. A 2 s clip at pitch 0.5 keeps its
    // holder for 4 s.
    engine::Destroy(holder, clip->length() / source.pitch);
    return &holder;
}

}  // namespace kit
