#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class World;

// Every layer (0-31) set.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// One hit of a ray cast. The references read as null once their object is destroyed, so a hit
// may be kept across frames.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;  // the collider's object
    Vec3 point{0};               // world, m
    Vec3 normal{0};              // world, unit, facing the ray
    float distance = 0;          // m from the ray's origin
};

// The surface an upright capsule met when swept (character movers).
struct ShapeCastHit {
    Ref<Collider> collider;
    Vec3 point{0};       // world, m
    Vec3 normal{0};      // world, unit, against the motion
    float distance = 0;  // m travelled along the motion before touching
};

// An upright capsule for shape casts: the character mover's body.
struct CapsuleQuery {
    Vec3 center{0};       // world, m: the middle of the capsule
    float radius = 0.3f;  // m
    float height = 1.8f;  // m, caps included
    // Colliders of this object and below it are ignored, and so are colliders switched off
    // against `self` with IgnoreCollision.
    const GameObject* ignoreObject = nullptr;
    const Collider* self = nullptr;
    uint32_t layerMask = kAllLayers;
};

// The physics world (Bullet underneath): colliders, trigger volumes, ray casts, character
// movers. Stepped by the frame loop once per fixed step; trigger callbacks are dispatched
// after the step, never from inside it.
//
// Trigger callbacks: after each fixed step, for every pair of a trigger and another collider
// whose shapes overlap, the components of both objects hear OnTriggerEnter (first step inside),
// OnTriggerStay (every later step inside) and OnTriggerExit (first step apart), each with the
// other collider. Per dispatch, exits come first, then enters, then stays, each group ordered by
// the colliders' creation. A collider that is disabled or whose object is deactivated while
// inside produces its exits at the next dispatch; one that is destroyed produces them as it is
// destroyed (end of frame), to the surviving side only. Only enabled components of active
// objects hear callbacks.
class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* instance();

    // One fixed step of `dt` seconds: colliders follow their objects, trigger overlaps are
    // found.
    void Step(float dt);
    // Enter / stay / exit callbacks for the step just taken, in a deterministic order.
    void DispatchTriggers();

    // Every collider along the ray within `distance` m whose object's layer is in `layerMask`,
    // nearest first, each collider once (at its nearest hit). Triggers only when asked.
    // `direction` need not be unit; a zero direction or distance gives no hits.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float distance,
                                       uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = false) const;
    // As above into `out` (cleared first), to reuse its storage.
    void RaycastAll(const Vec3& origin, const Vec3& direction, float distance, uint32_t layerMask,
                    bool hitTriggers, std::vector<RaycastHit>& out) const;

    // Switches contacts between two colliders off (or back on): no trigger callbacks between
    // them, and a character mover that is one of them passes through the other. Ray casts
    // still see both. Lasts for the colliders' lives.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

    // The first solid surface (no triggers) an upright capsule meets along `motion`, ignoring
    // surfaces it moves away from. False when the way is clear.
    bool CapsuleCast(const CapsuleQuery& capsule, const Vec3& motion, ShapeCastHit& hit) const;
    // The smallest push that takes the capsule out of the solids it overlaps (zero when free).
    Vec3 ComputePenetration(const CapsuleQuery& capsule) const;

    // Colliders in the world now (enabled, on active objects).
    size_t colliderCount() const;
    // World-space triangles of every static solid collider: level geometry for navigation.
    void CollectStaticGeometry(struct TriangleMesh& out) const;

  private:
    friend class Collider;
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Forget(Collider& c);
    void Rebuild(Collider& c);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
