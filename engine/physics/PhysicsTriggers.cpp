/*
 * Turns the overlaps a step finds into enter, stay and exit calls on the components of both
 * objects. FindOverlaps fills `fresh` from the broadphase pairs, and DispatchTriggers later
 * compares it with `overlaps`, the contacts of the last dispatch, to decide which call a pair
 * gets. A collider that leaves in between has its contacts moved to `pendingExits` by
 * StripContacts; they go out with the next dispatch, or at once through Forget. Both contact lists
 * must stay sorted by id pair for the comparison to work.
 */
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

// Trigger contacts: which trigger pairs touch after a step, and the enter / stay / exit
// callbacks they make, in the order PhysicsWorld.h gives.

namespace engine {

using namespace physics_detail;

namespace {

// The order comes from the ids, not the arguments: ids 9 and 4 give lo 4 and hi 9 either way
// round, so one contact compares equal from step to step.
Overlap MakeOverlap(const Collider& x, const Collider& y) {
    if (x.instanceId() < y.instanceId())
        return {x.instanceId(), y.instanceId(), x.handle(), y.handle()};
    return {y.instanceId(), x.instanceId(), y.handle(), x.handle()};
}

enum class TriggerKind { Enter, Stay, Exit };

Collider* ResolveCollider(Handle h) {
    return static_cast<Collider*>(Object::Resolve(h));
}

// Calls the hook on every enabled component of `self`'s object, with `other`.
void Notify(TriggerKind kind, Collider& self, Collider& other) {
    GameObject& obj = self.gameObject();
    if (obj.isDestroyPending() || !obj.activeInHierarchy() || !World::HasCurrent()) return;
    // A snapshot: a callback may add or remove components.
    std::vector<Ref<Component>> targets;
    targets.reserve(obj.components().size());
    for (const auto& c : obj.components()) targets.emplace_back(c.get());
    World& world = World::Current();
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Checked again for each component, since an earlier callback may have destroyed or
        // disabled it, or marked the object for destruction.
        if (!c || !c->isActiveAndEnabled() || obj.isDestroyPending()) continue;
        switch (kind) {
            case TriggerKind::Enter:
                world.Guarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                break;
            case TriggerKind::Stay:
                world.Guarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                break;
            case TriggerKind::Exit:
                world.Guarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                break;
        }
    }
}

}  // namespace

bool PhysicsWorld::Impl::Touching(PhysicsBody& a, PhysicsBody& b) {
    struct Probe : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Bullet can report points that are still apart, with a positive distance. Only
            // penetration counts, so faces meeting at exactly 0 do not touch.
            if (cp.getDistance() < 0) touching = true;
            return 0;
        }
    } probe;
    world.contactPairTest(&a.object, &b.object, probe);
    return probe.touching;
}

void PhysicsWorld::Impl::FindOverlaps() {
    fresh.clear();
    touchMemoNext.clear();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        PhysicsBody* a = BodyOf(pairs[i].m_pProxy0);
        PhysicsBody* b = BodyOf(pairs[i].m_pProxy1);
        if (!a->collider->isTrigger() && !b->collider->isTrigger()) continue;
        if (!TestAabbAgainstAabb2(a->object.getBroadphaseHandle()->m_aabbMin,
                                  a->object.getBroadphaseHandle()->m_aabbMax,
                                  b->object.getBroadphaseHandle()->m_aabbMin,
                                  b->object.getBroadphaseHandle()->m_aabbMax))
            continue;  // a stale pair the broadphase has not cleaned up yet
        if (TouchingAsLastFound(*a, *b)) fresh.push_back(MakeOverlap(*a->collider, *b->collider));
    }
    std::sort(fresh.begin(), fresh.end());
    std::sort(touchMemoNext.begin(), touchMemoNext.end());
    // The memo is rebuilt from this step's pairs, so pairs the broadphase has dropped leave it.
    // The sort above is for the binary search in TouchingAsLastFound.
    touchMemo.swap(touchMemoNext);
}

bool PhysicsWorld::Impl::TouchingAsLastFound(PhysicsBody& a, PhysicsBody& b) {
    PhysicsBody& lo = a.id < b.id ? a : b;
    PhysicsBody& hi = a.id < b.id ? b : a;
    // Ordering looks at the ids alone, so this entry doubles as the search key. If bodies 4 and 9
    // were last asked at placements 20 and 31 and 9 is now at 57, the shapes are tested again.
    // Placements come from one counter for the whole world, so a collider registered again under
    // its old id does not match an old entry.
    TouchMemo memo{lo.id, hi.id, lo.placement, hi.placement, false};
    const auto it = std::lower_bound(touchMemo.begin(), touchMemo.end(), memo);
    if (it != touchMemo.end() && it->lo == memo.lo && it->hi == memo.hi &&
        it->placementLo == memo.placementLo && it->placementHi == memo.placementHi)
        memo.touching = it->touching;
    else
        memo.touching = Touching(a, b);
    // Kept even when the answer was reused, or it would be lost at the swap.
    touchMemoNext.push_back(memo);
    return memo.touching;
}

void PhysicsWorld::Impl::StripContacts(uint64_t id) {
    auto involves = [id](const Overlap& o) { return o.lo == id || o.hi == id; };
    // Contacts already dispatched become exits. One found in `fresh` alone is dropped below
    // without a call.
    for (const Overlap& o : overlaps)
        if (involves(o)) pendingExits.push_back(o);
    std::erase_if(overlaps, involves);
    std::erase_if(fresh, involves);
}

// Unregister comes first because it turns the collider's contacts into pending exits, which are
// then picked out together with any left from an earlier removal.
void PhysicsWorld::Forget(Collider& c) {
    Unregister(c);
    Impl& m = *impl_;
    const uint64_t id = c.instanceId();
    // Its exits cannot wait for the next dispatch: by then it is gone. The other side hears
    // them now, while this collider still exists.
    std::vector<Overlap> due;
    std::erase_if(m.pendingExits, [&](const Overlap& o) {
        if (o.lo != id && o.hi != id) return false;
        due.push_back(o);
        return true;
    });
    for (const Overlap& o : due) {
        Collider* a = ResolveCollider(o.a);
        Collider* b = ResolveCollider(o.b);
        if (!a || !b) continue;
        Collider& other = a == &c ? *b : *a;
        Notify(TriggerKind::Exit, other, c);
    }
    std::erase_if(m.ignored, [id](const IdPair& p) { return p.lo == id || p.hi == id; });
}

void PhysicsWorld::DispatchTriggers() {
    Impl& m = *impl_;
    // Holds handles, resolved just before sending, because an earlier callback may have destroyed
    // a collider.
    struct Event {
        TriggerKind kind;
        Handle a, b;
    };
    std::vector<Event> events;
    for (const Overlap& o : m.pendingExits) events.push_back({TriggerKind::Exit, o.a, o.b});
    // Emptied before any callback runs, so exits that callbacks cause wait for the next dispatch.
    m.pendingExits.clear();
    // Without a new step, comparing `fresh` again would only repeat the stays.
    if (m.stepped) {
        // Sorted sets: one merge walk gives exits, enters and stays.
        std::vector<Event> enters, stays;
        size_t i = 0, j = 0;
        // Last contacts (1,2), (3,4) against fresh (3,4), (5,6) give exit (1,2), stay (3,4) and
        // enter (5,6).
        while (i < m.overlaps.size() || j < m.fresh.size()) {
            if (j == m.fresh.size() || (i < m.overlaps.size() && m.overlaps[i] < m.fresh[j])) {
                events.push_back({TriggerKind::Exit, m.overlaps[i].a, m.overlaps[i].b});
                ++i;
            } else if (i == m.overlaps.size() || m.fresh[j] < m.overlaps[i]) {
                enters.push_back({TriggerKind::Enter, m.fresh[j].a, m.fresh[j].b});
                ++j;
            } else {
                stays.push_back({TriggerKind::Stay, m.fresh[j].a, m.fresh[j].b});
                ++i;
                ++j;
            }
        }
        events.insert(events.end(), enters.begin(), enters.end());
        events.insert(events.end(), stays.begin(), stays.end());
        // Updated before the callbacks, so that when one of them unregisters a collider,
        // StripContacts finds its current contacts here and makes exits of them.
        m.overlaps = m.fresh;
        m.stepped = false;
    }
    for (const Event& e : events) {
        Collider* a = ResolveCollider(e.a);
        Collider* b = ResolveCollider(e.b);
        if (!a || !b) continue;
        // A collider that left the world during this dispatch hears its exit next time, so
        // its enter and stay are not sent now.
        if (e.kind != TriggerKind::Exit && (!a->body_ || !b->body_)) continue;
        Notify(e.kind, *a, *b);
        Notify(e.kind, *b, *a);
    }
}

}  // namespace engine
