#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class AudioClip;
}

namespace kit {

// The player character's health: hit points, the invulnerable flag and the death routine.
// Sits on the player's root object (the one the body collider is on, tagged "Player").
//
// Death seam: the kit sits below the game, so it cannot name the gameplay session. The game
// installs one death hook (SetDeathHook) that sets the session's level-failed flag; the death
// routine calls it exactly once per death, however much damage keeps arriving afterwards.
class Player : public engine::Script {
  public:
    float maxHitPoints = 100;   // hit points at spawn and after Revive [> 0]
    float hitPoints = 100;      // current; the player dies when they fall below 1
    bool invulnerable = false;  // while true, ApplyDamage takes nothing at all
    // The view object that falls on death (the lean object or camera); optional.
    engine::Ref<engine::GameObject> viewObj;
    // A full-screen dark image that the death shows and thickens (the gameplay screen's);
    // optional: screenDarkness() says the same for whoever draws it otherwise.
    engine::Ref<engine::Image> deathFade;
    std::shared_ptr<engine::AudioClip> deathSound;  // played once as the player falls; optional
    float deathFallTime = 1.2f;                     // s the view takes to fall to the floor
    float deathFadeTime = 2.0f;                     // s the screen takes to go fully dark

    // The player that automation and the NPCs act on: the last one enabled that still lives.
    static Player* current();

    // The game's reaction to a death (the level is lost). Replaces any hook set before; an
    // empty function clears it. Called once per death, from inside ApplyDamage.
    static void SetDeathHook(std::function<void()> hook);

    // Takes `amount` hit points unless the player is invulnerable or already dead. Amounts that
    // are not positive (or not finite) are ignored. Returns the hit points actually taken.
    float ApplyDamage(float amount);
    bool isDead() const { return dead_; }
    // Back to full health, view and screen restored (a new life; the next death counts again).
    void Revive();

    // Death presentation, for the renderer and the gameplay screen: 0 = clear, 1 = black.
    float screenDarkness() const { return darkness_; }
    // Game-clock time of the last hit that took hit points (-16 before any): a hurt flash.
    double lastDamageTime() const { return lastDamageTime_; }
    // Deaths so far in this component's life.
    int deathCount() const { return deathCount_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Die();
    engine::Routine DeathRoutine();
    void ShowDarkness();

    bool dead_ = false;
    float darkness_ = 0;
    double lastDamageTime_ = -16;
    int deathCount_ = 0;
    engine::Vec3 viewRestPosition_{0};
    engine::Quat viewRestRotation_{1, 0, 0, 0};
};

}  // namespace kit
