#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace kit {

// The NPC's damage: what happens to it when it is hurt. It turns the NPC on its attacker (the
// NPC's target, TargetAIComponent and targetEyeHeight) and marks it hurt (damaged,
// attackedTime, and playerAttacked when the player did it). Sits beside the NPC's Npc.
class NpcDamage : public engine::Script {
  public:
    float hitPoints = 100;
    bool invulnerable = false;   // takes no hit points (it is still turned on its attacker)
    engine::ActionList onDeath;  // run once when the hit points run out

    // Hurts the NPC by `amount` from `attacker` (the player's object or another NPC's; null
    // when unknown, which marks the NPC hurt without retargeting it).
    void ApplyDamage(float amount, engine::GameObject* attacker);
    bool isDead() const { return dead_; }

  private:
    bool dead_ = false;
};

}  // namespace kit
