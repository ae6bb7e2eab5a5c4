#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The ghost girl's sounds beside her voice lines: the sting of her release, heard all through
// the house when she is switched on, and her breath and whispers, close by, while the listener
// is within `nearRange`. The clips take turns in order, so this draws no random numbers and
// leaves her behaviour's dice as they were.
class GhostPresence : public engine::Script {
  public:
    std::shared_ptr<engine::AudioClip> releaseSound;
    std::vector<std::shared_ptr<engine::AudioClip>> nearSounds;
    float nearRange = 5;      // metres from the listener  [Limit: > 0]
    float nearEvery = 3.5f;   // seconds from one breath to the next  [Limit: > 0]
    float nearVolume = 0.8f;  // 0..1
    float releaseVolume = 0.9f;

    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine Breathe();
    engine::Ref<engine::AudioSource> breath_, sting_;
    size_t next_ = 0;
};

}  // namespace game
