#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
}  // namespace engine

namespace kit {
class Player;
}

namespace game {

// What a hit feels like, on the gameplay screen over the view: every hit that takes hit points
// flashes red at the screen's edges (HurtFlash, fading over flashTime) and plays a sharp sting;
// while the player lives on less than half their hit points a dark red vignette stays at the
// edges (LowHealthVignette), beating with a heartbeat that quickens as health falls. A new
// life, or a new player on a restart, starts clear.
class DamageFeedbackUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Image> HurtFlash;
    engine::Ref<engine::Image> LowHealthVignette;
    engine::Ref<engine::AudioSource> HurtFx;            // the sting, heard alike everywhere
    engine::Ref<engine::AudioSource> HeartbeatFx;       // plays heartbeatSound once per beat
    std::shared_ptr<engine::AudioClip> hurtSound;       // optional
    std::shared_ptr<engine::AudioClip> heartbeatSound;  // optional
    float flashTime = 0.6f;                             // s the red flash takes to fade
    float lowHealthShare = 0.5f;  // of the maximum hit points: below it, the vignette
    float slowBeat = 1.1f;        // s between beats just under the share
    float fastBeat = 0.55f;       // s between beats near death

    // After the frame's routines and updates, so a hit shows in the frame it lands.
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Clear();

    engine::Ref<kit::Player> player_;
    double seenHit_ = 0;    // game time of the last hit shown
    double flashEnds_ = 0;  // game time the flash is gone
    double nextBeat_ = 0;   // game time of the next heartbeat
};

}  // namespace game
