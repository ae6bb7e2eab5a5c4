#pragma once

// Inside the physics world, shared by its files and by nothing outside engine/physics:
// PhysicsWorld.cpp (bodies: creation, placement, the step's sync), PhysicsTriggers.cpp (trigger
// contacts and their callbacks), PhysicsQueries.cpp (ray casts) and PhysicsCapsule.cpp (the
// character's capsule: sweeps and the push out of walls).

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct TriangleMesh;

namespace physics_detail {

// Bullet filter groups. Bullet pairs two objects only when each one's group is in the other's
// mask. The only pairs the broadphase keeps are the ones trigger callbacks need: a trigger and
// something that moves. Solids never pair with solids (movers sweep, they do not collide), and
// static solids pair with nothing, so level geometry costs nothing per step, even where a
// trigger volume overlaps a wall.
constexpr int kStaticSolid = 1 << 0;
constexpr int kMovingSolid = 1 << 1;
constexpr int kStaticTrigger = 1 << 2;
constexpr int kMovingTrigger = 1 << 3;

inline int GroupOf(const ColliderDef& d) {
    if (d.isTrigger) return d.isStatic ? kStaticTrigger : kMovingTrigger;
    return d.isStatic ? kStaticSolid : kMovingSolid;
}

inline int MaskOf(int group) {
    switch (group) {
        case kStaticSolid:
            return 0;
        case kMovingSolid:
            return kStaticTrigger | kMovingTrigger;
        case kStaticTrigger:
            return kMovingSolid | kMovingTrigger;
        default:
            return kMovingSolid | kStaticTrigger | kMovingTrigger;
    }
}

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

inline uint64_t Mix(uint64_t a, uint64_t b) {
    return a * 0x9E3779B97F4A7C15ull ^ (b + (a << 6) + (a >> 2));
}

struct IdPair {
    uint64_t lo, hi;
    bool operator==(const IdPair&) const = default;
};
struct IdPairHash {
    size_t operator()(const IdPair& p) const { return static_cast<size_t>(Mix(p.lo, p.hi)); }
};
inline IdPair MakeIdPair(uint64_t a, uint64_t b) {
    return a < b ? IdPair{a, b} : IdPair{b, a};
}

}  // namespace physics_detail

// A collider's presence in the Bullet world, owned by the physics world while registered.
struct PhysicsBody {
    Collider* collider = nullptr;
    uint64_t id = 0;  // the collider's instance id
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::shared_ptr<const TriangleMesh> mesh;  // keeps the arrays meshData points into alive
    uint64_t transformVersion = 0;
    uint64_t placement = 0;  // stamp of the last PlaceBody (shapes are rebuilt only with one)
    uint64_t order = 0;      // registration order: a step syncs bodies in this order
    Vec3 scale{1};
    int group = 0;
    int mask = 0;
    // The shape's placement and scaled size, for the ray tests done without Bullet.
    Quat rotation{1, 0, 0, 0};
    Vec3 origin{0};
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float halfSpine = 0.5f;  // capsule: half the length between its cap centres
};

namespace physics_detail {

inline PhysicsBody* BodyOf(const btCollisionObject* o) {
    return static_cast<PhysicsBody*>(o->getUserPointer());
}
inline PhysicsBody* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// A trigger contact between two colliders, lower instance id first.
struct Overlap {
    uint64_t lo, hi;
    Handle a, b;  // colliders `lo` and `hi`
    bool operator<(const Overlap& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool Same(const Overlap& o) const { return lo == o.lo && hi == o.hi; }
};

// Ray against the simple shapes, in the shape's own frame: faster than Bullet's general convex
// cast and exact. A ray that starts inside a shape does not hit it. `d` is unit; returns the
// distance along it, or a negative number for no hit.
inline float RayBox(const Vec3& o, const Vec3& d, const Vec3& h, Vec3& normal) {
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(o[i]) > h[i]) return -1;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        float s = -1;  // entering through the min face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            side = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1;
    }
    if (axis < 0 || tmin < 0) return -1;
    normal = Vec3(0);
    normal[axis] = side;
    return tmin;
}

inline float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0) return -1;
    const float b = glm::dot(oc, d);
    const float disc = b * b - cc;
    if (disc < 0) return -1;
    const float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB
// written through when the world is made (2-3 ms of a launch); a house needs far fewer, and
// Bullet takes any more from the heap.
inline btDefaultCollisionConstructionInfo PoolsForAHouse() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using IdPair = physics_detail::IdPair;
    using Overlap = physics_detail::Overlap;

    btDefaultCollisionConfiguration config{physics_detail::PoolsForAHouse()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const PhysicsBody* a = physics_detail::BodyOf(p0);
            const PhysicsBody* b = physics_detail::BodyOf(p1);
            // Colliders of one object never touch each other.
            if (&a->collider->gameObject() == &b->collider->gameObject()) return false;
            return !impl->IsIgnored(a->id, b->id);
        }
    } filter;

    std::vector<std::unique_ptr<PhysicsBody>> bodies;  // registration order
    std::vector<PhysicsBody*> moving;                  // the non-static ones, synced per query
    std::vector<PhysicsBody*> recentStatics;           // static ones registered since the last step
    std::vector<PhysicsBody*> due;                     // a step's bodies to sync, scratch
    uint64_t registrations = 0;                        // PhysicsBody::order of the next body
    uint64_t placements = 0;                           // PhysicsBody::placement of the next
    // Whether the shapes of a broadphase pair touch, as last found, sorted by the pair's ids:
    // a pair neither of whose bodies was placed since is not asked again.
    struct TouchMemo {
        uint64_t lo, hi;                    // body ids
        uint64_t placementLo, placementHi;  // their placements when found
        bool touching;
        bool operator<(const TouchMemo& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    std::vector<TouchMemo> touchMemo, touchMemoNext;
    std::unordered_set<IdPair, physics_detail::IdPairHash> ignored;
    std::vector<Overlap> overlaps;      // trigger contacts as last dispatched, sorted
    std::vector<Overlap> fresh;         // as found by the last step, sorted
    std::vector<Overlap> pendingExits;  // colliders that left the world since the last dispatch
    bool stepped = false;               // fresh holds a step not yet dispatched

    Impl() {
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Only bodies that moved get new bounds (SyncBody); the rest stay where they are.
        world.setForceUpdateAllAabbs(false);
    }
    ~Impl() {
        for (auto& b : bodies) {
            world.removeCollisionObject(&b->object);
            b->collider->body_ = nullptr;
        }
    }

    bool IsIgnored(uint64_t a, uint64_t b) const {
        return !ignored.empty() && ignored.count(physics_detail::MakeIdPair(a, b)) > 0;
    }

    // Bodies (PhysicsWorld.cpp).
    void BuildShape(PhysicsBody& body, const ColliderDef& d, const Vec3& scale);
    static Vec3 ScaleOf(const Collider& c) { return glm::abs(c.transform().lossyScale()); }
    // Puts the body where its collider's object is now.
    void PlaceBody(PhysicsBody& body);
    // Follows the collider's object if it moved since the last sync.
    void SyncBody(PhysicsBody& body);
    // Before a query: what moves, and static geometry placed since the last step (a level
    // being built), are where their objects are now.
    void SyncMoving();

    // Trigger contacts (PhysicsTriggers.cpp).
    // Whether the shapes truly overlap: the broadphase only knows bounding boxes.
    bool Touching(PhysicsBody& a, PhysicsBody& b);
    // The trigger pairs that touch after a step, into `fresh`.
    void FindOverlaps();
    // Touching, asked again only when one of the two was placed since the last step asked.
    bool TouchingAsLastFound(PhysicsBody& a, PhysicsBody& b);
    // Takes the collider's contacts out of the current sets; they become exits.
    void StripContacts(uint64_t id);

    // The character's capsule (PhysicsCapsule.cpp).
    // What a capsule query may touch: solids only, not its own hierarchy, not what it ignores.
    bool CapsuleMayTouch(const CapsuleQuery& q, const PhysicsBody& b) const;
    // Bullet's sweep of a capsule, or of a sphere against meshes: the nearest surface met.
    struct SweepResult;
    bool SphereCast(const CapsuleQuery& q, const Vec3& motion, ShapeCastHit& hit,
                    SweepResult& mesh);
};

}  // namespace engine
