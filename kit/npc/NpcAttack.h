#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace kit {

// The NPC's attack: the fire operation its behaviour calls when a hit lands. A hit hurts the
// player (or, when the NPC is after another NPC, that NPC through its damage component) only
// when the victim is within reach, in front of the NPC and not behind a wall (a player who
// slipped round a corner during the wind-up is missed). The component has no attacks of its
// own, and a disabled one does nothing when called, which is how the game switches an NPC's
// harm off for a while. Sits on the NPC's object, beside its Npc.
class NpcAttack : public engine::Script {
  public:
    float damage = 34;                 // hit points per hit: three hits kill a full-health player
    float fireInterval = 1;            // s, the shortest time between two fires
    float range = 0;                   // m; 0 takes the NPC's own reach (Npc::AttackReach)
    float facingAngle = 30;            // degrees, the largest horizontal angle off the NPC's facing
    uint32_t blockMask = 0xFFFFFFFFu;  // layers whose solids stop a hit

    // One attack now. Returns true when it hurt someone. Does nothing while disabled or
    // within fireInterval of the last fire.
    bool Fire();

    double lastFireTime() const { return lastFireTime_; }
    int hits() const { return hits_; }

  private:
    // True when no solid stands between the NPC's eyes and `at` on `victim`.
    bool ClearWay(const engine::GameObject& victim, const engine::Vec3& at) const;

    double lastFireTime_ = -1e9;
    int hits_ = 0;
};

}  // namespace kit
