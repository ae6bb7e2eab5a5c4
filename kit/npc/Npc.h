#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kit {

// The kit's view of a non-player character. The game's NPC behaviour component derives from
// this class and adds everything else it needs; the kit's registry, damage and attack
// components and the player's use action work through these members only.
//
// The fields below are the part of the NPC's state that the kit may write: the registry's
// closest-target search sets only `target`, `TargetAIComponent` and `targetEyeHeight`; the
// damage component sets those three and `playerAttacked`, `damaged`, `attackedTime`.
class Npc : public engine::Script {
  public:
    // Side of the NPC. 1 is friendly to the player; any other value seeks the player. NPCs
    // of different sides are enemies of each other.
    int factionNum = 1;

    // What the NPC is after: the player's body object, the player's lean object, or another
    // NPC's object. None when it has nothing in mind.
    engine::Ref<engine::GameObject> target;
    // The target's NPC component when the target is another NPC, else none.
    engine::Ref<Npc> TargetAIComponent;
    // m above the target's origin, along its up direction, of the point the NPC looks at.
    float targetEyeHeight = 0;
    bool damaged = false;         // hurt and not yet given up
    bool playerAttacked = false;  // the player hurt this NPC at some point
    float attackedTime = -16;     // game-clock s of the last hurt

    // The player used this NPC (the use action aimed at it). The game's NPC answers.
    virtual void CommandNPC() {}
    // m above this NPC's origin where others aim at it (its eye point).
    virtual float AimHeight() const { return 0.4f; }
    // m within which this NPC's attack can reach (its shooting range).
    virtual float AttackReach() const { return 15; }
};

}  // namespace kit
