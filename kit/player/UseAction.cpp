/*
 * Finds what the player can use and uses it. Update calls Refresh, which casts a ray from the view
 * and stores at most one offer, in usable_ or npc_; a press of the use action then goes through
 * UseFaced. UseObject skips the stored offer and tests a given object by distance and line of
 * sight. Both routes end in Use, which refuses a dead player, clears the offer and then calls the
 * target.
 */
#include "kit/player/UseAction.h"

#include <cstdio>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/npc/Npc.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/Usable.h"

namespace kit {

namespace {
// A usable that is going away at the end of this frame is already used up.
bool Live(const engine::Component* c) {
    // The null test comes first, so callers can pass a failed component lookup straight in.
    return c && c->isActiveAndEnabled() && !c->gameObject().isDestroyPending();
}
Usable* UsableOn(const engine::GameObject& o) {
    Usable* u = o.GetComponentInParent<Usable>();
    // Both objects are checked because the component may sit on a parent: the part that was hit
    // can be on its way out while the parent stays.
    return Live(u) && !o.isDestroyPending() ? u : nullptr;
}
Npc* NpcOn(const engine::GameObject& o) {
    Npc* n = o.GetComponentInParent<Npc>();
    return Live(n) && !o.isDestroyPending() ? n : nullptr;
}
std::string Metres(float m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", m);
    return buf;
}
}  // namespace

PlayerController* UseAction::controller() const {
    return gameObject().GetComponent<PlayerController>();
}

engine::GameObject* UseAction::offeredObject() const {
    if (Usable* u = usable_.get()) return &u->gameObject();
    if (Npc* n = npc_.get()) return &n->gameObject();
    return nullptr;
}

void UseAction::Update() {
    Refresh();
    if (engine::Input::GetActionDown(engine::Action::Use) && offeredObject()) {
        std::string why;
        UseFaced(why);
    }
}

void UseAction::Refresh() {
    // Cleared before the early returns below, so a dead player or a missing controller or physics
    // world leaves no stale offer.
    usable_.reset();
    npc_.reset();
    const PlayerController* c = controller();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::instance();
    const Player* player = gameObject().GetComponent<Player>();
    if (!c || !physics || (player && player->isDead())) return;
    const auto hits = physics->RaycastAll(c->viewPosition(), c->viewForward(), c->reach, layerMask,
                                          /*hitTriggers=*/true);
    const engine::Transform& self = transform();
    // The first hit that decides ends the search, so this relies on the hits coming nearest first.
    // With a trigger volume at 1 m, a Usable at 2 m and a wall at 2.2 m, the volume is passed over
    // and the Usable is offered.
    for (const engine::RaycastHit& hit : hits) {
        const engine::GameObject* o = hit.gameObject.get();
        const engine::Collider* col = hit.collider.get();
        if (!o || !col || o->transform().IsChildOf(self)) continue;  // our own body
        // Tested before the trigger check, so a pickup whose own collider is a trigger is still
        // offered. A Usable also wins over an Npc found from the same hit.
        if (Usable* u = UsableOn(*o)) {
            usable_ = u;
            return;
        }
        if (Npc* n = NpcOn(*o)) {
            npc_ = n;
            return;
        }
        if (col->isTrigger()) continue;  // volumes are invisible: look through them
        return;                          // a wall, a table, a door: nothing beyond it
    }
}

bool UseAction::UseFaced(std::string& why) {
    // Looks again because the view or the target may have changed since the last Update. A dead
    // player ends up with no offer here, so the reason given is the "faces nothing" one.
    Refresh();
    if (!usable_ && !npc_) {
        why = "the player faces nothing usable within " +
              Metres(controller() ? controller()->reach : 0) + " m";
        return false;
    }
    // Plain pointers are handed over because Use resets usable_ and npc_ before it calls the
    // target.
    return Use(usable_.get(), npc_.get(), why);
}

bool UseAction::UseObject(engine::GameObject& object, std::string& why) {
    const PlayerController* c = controller();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::instance();
    if (!c || !physics) {
        why = "the player cannot use anything here";
        return false;
    }
    Usable* usable = UsableOn(object);
    Npc* npc = usable ? nullptr : NpcOn(object);
    if (!usable && !npc) {
        why = "'" + object.name() + "' carries nothing usable";
        return false;
    }
    const engine::Vec3 from = c->viewPosition();
    const engine::Vec3 to = object.transform().position();
    // Measured from the view to the object's position, not to its surface. At 3 m with a reach of
    // 2.5 the reason says "is 3.00 m away, out of reach (2.50 m)".
    const float distance = engine::math::Distance(from, to);
    if (distance > c->reach) {
        why = "'" + object.name() + "' is " + Metres(distance) + " m away, out of reach (" +
              Metres(c->reach) + " m)";
        return false;
    }
    // The component may sit on a parent of `object`, so the sight test accepts a hit on any part
    // below that owner.
    const engine::GameObject& owner = usable ? usable->gameObject() : npc->gameObject();
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(from, to - from, distance, layerMask)) {
        const engine::GameObject* o = hit.gameObject.get();
        if (!o || o->transform().IsChildOf(transform())) continue;
        // Reaching the owner ends the test, whatever lies behind it. A ray that meets nothing on
        // the way also falls through to Use.
        if (o->transform().IsChildOf(owner.transform())) break;  // reached it
        why = "'" + o->name() + "' stands between the player and '" + object.name() + "'";
        return false;
    }
    return Use(usable, npc, why);
}

bool UseAction::Use(Usable* usable, Npc* npc, std::string& why) {
    const Player* player = gameObject().GetComponent<Player>();
    // Needed for UseObject, which does not go through Refresh and its own check for a dead player.
    if (player && player->isDead()) {
        why = "the player is dead";
        return false;
    }
    // The use may destroy the object; drop the offer first so nothing reads it afterwards.
    usable_.reset();
    npc_.reset();
    if (usable)
        usable->PickUpItem();
    else if (npc)
        npc->CommandNPC();
    return true;
}

}  // namespace kit
