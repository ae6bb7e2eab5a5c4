/*
 * Handles a blow to an NPC in two steps: it first marks the NPC hurt and turns it on the attacker,
 * then takes hit points. The order matters, because invulnerable and dead NPCs leave before the
 * second step.
 */
#include "kit/npc/NpcDamage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "kit/npc/Npc.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace kit {

void NpcDamage::ApplyDamage(float amount, engine::GameObject* attacker) {
    // An amount of zero passes and still provokes the NPC.
    if (!std::isfinite(amount) || amount < 0) return;
    if (Npc* npc = gameObject().GetComponent<Npc>()) {
        npc->damaged = true;
        npc->attackedTime = static_cast<float>(engine::Time::time());
        if (attacker) {
            if (attacker->GetComponent<Player>()) {
                const PlayerController* pc = attacker->GetComponent<PlayerController>();
                npc->playerAttacked = true;
                npc->target = attacker;
                npc->TargetAIComponent = nullptr;
                npc->targetEyeHeight = (pc ? pc->bodyHeight() : 1.8f) * 0.25f;
            } else if (Npc* other = attacker->GetComponent<Npc>(); other && other != npc) {
                npc->target = attacker;
                npc->TargetAIComponent = other;
                npc->targetEyeHeight = other->AimHeight();
            }
        }
    }
    if (invulnerable || dead_) return;
    hitPoints -= amount;
    if (hitPoints <= 0) {
        hitPoints = 0;
        // Set before the callbacks run, so damage dealt from inside onDeath cannot invoke it
        // again.
        dead_ = true;
        onDeath.Invoke();
    }
}

}  // namespace kit
