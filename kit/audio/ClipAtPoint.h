#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine

namespace kit {

// How a clip played at a world position sounds.
struct ClipAtPointDef {
    float volume = 1;         // 0..1
    float spatialBlend = 1;   // 0 heard alike everywhere .. 1 fully positional
    float pitch = 1;          // playback rate [0.01, 4]
    float minDistance = 1;    // m: full volume up to here
    float maxDistance = 500;  // m: silent from here (linear roll-off)
};

// Plays `clip` once at `position` from a temporary object named "One shot audio", which goes
// away when the clip has played (its length stretched by the pitch). Returns that object, or
// null when there is no clip (nothing plays). The pickups play their sound this way.
engine::GameObject* PlayClipAt(const std::shared_ptr<engine::AudioClip>& clip,
                               const engine::Vec3& position, const ClipAtPointDef& def = {});

}  // namespace kit
