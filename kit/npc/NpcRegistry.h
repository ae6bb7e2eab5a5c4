#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace kit {

class Npc;

// The NPC registry, carried by the scene object named "NPC Manager": every NPC of the level
// adds itself before its first frame, and a behaviour pass asks it for the closest target.
class NpcRegistry : public engine::Script {
  public:
    static constexpr const char* kObjectName = "NPC Manager";

    // The NPCs that registered, in registration order. Destroyed ones read as null and are
    // skipped (and pruned by the next search).
    std::vector<engine::Ref<Npc>> Npcs;

    // The registry on the scene object "NPC Manager", or null when there is none.
    static NpcRegistry* Find();

    // Adds `npc` once (a second call for the same NPC changes nothing).
    void Add(Npc& npc);
    void Remove(Npc& npc);

    // Looks for the nearest enemy of `faction` within `range` m of `position`: the player's
    // body when `faction` is not 1 (or the searching NPC was attacked by the player), and every
    // registered NPC of another faction that is active, enabled and not `self`. On success
    // sets `ai`'s target, TargetAIComponent and targetEyeHeight, and nothing else, and returns
    // true; otherwise leaves `ai` untouched. Sight is not tested here: the NPC's own senses
    // decide whether it sees what it was pointed at.
    bool FindClosestTarget(const engine::GameObject& self, Npc& ai, const engine::Vec3& position,
                           float range, int faction);
};

}  // namespace kit
