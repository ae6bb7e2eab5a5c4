/*
 * Decides whether an NPC's blow lands and on whom. Fire applies the cooldown first, then picks one
 * victim, either the NPC's current NPC target or the player, and tests reach, facing and line of
 * sight before passing on the damage. ClearWay does the line-of-sight test from the NPC's aim
 * height.
 */
#include "kit/npc/NpcAttack.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/npc/Npc.h"
#include "kit/npc/NpcDamage.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"

namespace kit {

namespace {
// Horizontal angle, degrees, between a facing and the direction to a point.
float FlatAngle(const engine::Vec3& forward, const engine::Vec3& from, const engine::Vec3& to) {
    engine::Vec3 f(forward.x, 0, forward.z);
    engine::Vec3 d(to.x - from.x, 0, to.z - from.z);
    if (glm::length(d) < 1e-4f) return 0;  // standing on it: facing does not matter
    // A facing straight up or down has no horizontal part, so it counts as turned fully away.
    if (glm::length(f) < 1e-4f) return 180;
    return engine::math::Angle(f, d);
}
}  // namespace

bool NpcAttack::ClearWay(const engine::GameObject& victim, const engine::Vec3& at) const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::instance();
    if (!physics) return true;
    const Npc* npc = gameObject().GetComponent<Npc>();
    const engine::Vec3 eye =
        transform().position() + transform().up() * (npc ? npc->AimHeight() : 0.4f);
    const engine::Vec3 d = at - eye;
    const float distance = glm::length(d);
    // The first hit outside the NPC's own body settles the answer: part of the victim means clear,
    // anything else means blocked. This relies on the hits coming nearest first.
    for (const engine::RaycastHit& hit : physics->RaycastAll(eye, d, distance, blockMask)) {
        const engine::GameObject* o = hit.gameObject.get();
        if (!o || o->transform().IsChildOf(transform())) continue;  // its own body
        return o->transform().IsChildOf(victim.transform());
    }
    return true;
}

bool NpcAttack::Fire() {
    if (!enabled()) return false;
    const double now = engine::Time::time();
    if (now < lastFireTime_ + fireInterval) return false;
    // Stored before the victim is tested, so a miss uses up the interval too. With an interval of
    // 1, a miss at 10.0 s holds off the next attempt until 11.0 s.
    lastFireTime_ = now;

    const Npc* npc = gameObject().GetComponent<Npc>();
    const float reach = range > 0 ? range : (npc ? npc->AttackReach() : 15.0f);
    const engine::Vec3 from = transform().position();
    const engine::Vec3 forward = transform().forward();
    auto inFront = [&](const engine::Vec3& at) {
        return engine::math::Distance(from, at) <= reach &&
               FlatAngle(forward, from, at) <= facingAngle;
    };

    // Both outcomes return from this branch, so an NPC fighting another NPC does not hurt the
    // player instead when its blow misses.
    if (npc && npc->TargetAIComponent) {
        Npc* victim = npc->TargetAIComponent.get();
        NpcDamage* dmg = victim->gameObject().GetComponent<NpcDamage>();
        const engine::Vec3 at =
            victim->transform().position() + victim->transform().up() * victim->AimHeight();
        if (!dmg || !inFront(victim->transform().position()) || !ClearWay(victim->gameObject(), at))
            return false;
        dmg->ApplyDamage(damage, &gameObject());
        ++hits_;
        return true;
    }
    Player* player = Player::current();
    if (!player || !player->gameObject().activeInHierarchy()) return false;
    if (!inFront(player->transform().position())) return false;
    const PlayerController* pc = player->gameObject().GetComponent<PlayerController>();
    // A quarter of the body height above the origin: 0.45 m for the fallback height of 1.8 m.
    const engine::Vec3 chest = player->transform().position() +
                               player->transform().up() * ((pc ? pc->bodyHeight() : 1.8f) * 0.25f);
    if (!ClearWay(player->gameObject(), chest)) return false;
    if (player->ApplyDamage(damage) <= 0) return false;  // invulnerable or already dead
    ++hits_;
    return true;
}

}  // namespace kit
