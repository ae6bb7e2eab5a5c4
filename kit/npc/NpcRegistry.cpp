/*
 * Keeps the list of NPCs and picks the nearest enemy for one of them. The search weighs the player
 * first, then each listed NPC, carrying the best candidate along, and writes to the asking NPC
 * only once a winner is known.
 */
#include "kit/npc/NpcRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "kit/npc/Npc.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace kit {

namespace {
// The share of the body's height where an NPC aims at the player (the chest).
constexpr float kChestFraction = 0.25f;
}  // namespace

NpcRegistry* NpcRegistry::Find() {
    if (!engine::World::HasCurrent()) return nullptr;
    for (const auto& o : engine::World::Current().objects()) {
        // An object waiting to be destroyed is passed over, so a registry on its way out is not
        // handed back.
        if (o->isDestroyPending() || o->name() != kObjectName) continue;
        if (NpcRegistry* r = o->GetComponent<NpcRegistry>()) return r;
    }
    return nullptr;
}

// Adding an NPC twice has no effect; the comparison is by address.
void NpcRegistry::Add(Npc& npc) {
    for (const auto& n : Npcs)
        if (n.get() == &npc) return;
    Npcs.emplace_back(&npc);
}

void NpcRegistry::Remove(Npc& npc) {
    std::erase_if(Npcs, [&](const engine::Ref<Npc>& n) { return n.get() == &npc; });
}

bool NpcRegistry::FindClosestTarget(const engine::GameObject& self, Npc& ai,
                                    const engine::Vec3& position, float range, int faction) {
    // References whose NPC is gone are cleared out here, so the list does not depend on every NPC
    // calling Remove.
    std::erase_if(Npcs, [](const engine::Ref<Npc>& n) { return !n; });
    // Written as a negation so that a NaN range is refused along with zero and negative ones.
    if (!(range > 0)) return false;

    engine::GameObject* best = nullptr;
    Npc* bestNpc = nullptr;
    float bestDistance = range;
    float bestEyeHeight = 0;

    // The player is an enemy of every side but 1, and of an NPC the player has hurt.
    if (faction != 1 || ai.playerAttacked) {
        if (Player* p = Player::current();
            p && !p->isDead() && p->gameObject().activeInHierarchy()) {
            const float d = engine::math::Distance(position, p->transform().position());
            if (d <= bestDistance) {
                const PlayerController* pc = p->gameObject().GetComponent<PlayerController>();
                best = &p->gameObject();
                bestDistance = d;
                bestEyeHeight = (pc ? pc->bodyHeight() : 1.8f) * kChestFraction;
            }
        }
    }
    for (const auto& ref : Npcs) {
        Npc* other = ref.get();
        if (!other || other == &ai || &other->gameObject() == &self) continue;
        if (other->factionNum == faction || !other->isActiveAndEnabled()) continue;
        if (other->gameObject().isDestroyPending()) continue;
        const float d = engine::math::Distance(position, other->transform().position());
        // A strict test lets the player win a tie, having been weighed first. The second half
        // admits an NPC exactly at the limit: with range 10 and no candidate yet, one at 10 m is
        // taken.
        if (d < bestDistance || (d == bestDistance && !best)) {
            best = &other->gameObject();
            bestNpc = other;
            bestDistance = d;
            bestEyeHeight = other->AimHeight();
        }
    }
    // With no enemy in range the NPC's earlier target stays as it was.
    if (!best) return false;
    ai.target = best;
    ai.TargetAIComponent = bestNpc;
    ai.targetEyeHeight = bestEyeHeight;
    return true;
}

}  // namespace kit
