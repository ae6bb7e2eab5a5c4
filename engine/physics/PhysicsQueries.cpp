/*
 * Casts a ray through the physics world and returns at most one hit per collider, sorted by
 * distance. RaycastAll checks its input, brings moving bodies to their objects, then lets the
 * broadphase feed a RayCollector, which tests each candidate and gathers raw hits. Only afterwards
 * are those sorted, cut to the nearest per body and turned into RaycastHit values. The direction
 * is made unit first, so distances are in world units whatever the length of the caller's vector.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

// Ray casts: every collider along a ray, nearest first. The simple shapes are tested exactly
// here (ShapeRays in PhysicsInternal.h), meshes through Bullet.

namespace engine {

using namespace physics_detail;

namespace {

float RayCapsule(const Vec3& o, const Vec3& d, float r, float hs, Vec3& normal) {
    // Inside: the origin is within r of the spine.
    const Vec3 onSpine(0, std::clamp(o.y, -hs, hs), 0);
    if (glm::dot(o - onSpine, o - onSpine) < r * r) return -1;
    float best = -1;
    const float a = d.x * d.x + d.z * d.z;
    // A ray parallel to the spine cannot enter through the side, and `a` would be a near-zero
    // divisor; the caps alone decide then.
    if (a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + d.y * t;
            // A negative t lies behind the origin, and beyond hs the surface belongs to a cap.
            if (t >= 0 && std::abs(y) <= hs) {
                best = t;
                normal = Vec3(o.x + d.x * t, 0, o.z + d.z * t) / r;
            }
        }
    }
    for (const float cy : {hs, -hs}) {
        const Vec3 c(0, cy, 0);
        const float t = RaySphere(o, d, c, r);
        if (t < 0 || (best >= 0 && t >= best)) continue;
        const Vec3 p = o + d * t;
        if (cy > 0 ? p.y < cy : p.y > cy) continue;  // that part of the sphere is the cylinder's
        best = t;
        normal = (p - c) / r;
    }
    return best;
}

// Collects every collider the ray meets, as the broadphase offers candidates.
struct RayCollector : btBroadphaseRayCallback {
    struct Hit {
        PhysicsBody* body;
        float distance;
        Vec3 normal;
    };
    btVector3 from, to;
    Vec3 origin, dir;
    float length;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<Hit> hits;

    RayCollector(const btVector3& f, const btVector3& t, const Vec3& d, float len, uint32_t mask,
                 bool triggers)
        : from(f),
          to(t),
          origin(FromBt(f)),
          dir(d),
          length(len),
          layerMask(mask),
          hitTriggers(triggers) {
        // Bullet's tree walk reads these base fields for its box tests. A zero component gets a
        // huge inverse instead of a division by zero, and `len` can be the limit because `d` is
        // unit.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        PhysicsBody* body = BodyOf(proxy);
        const Collider& c = *body->collider;
        if (c.isTrigger() && !hitTriggers) return true;
        // The layer is a bit index into the mask: layer 3 passes when the mask contains 8.
        if (!((layerMask >> c.gameObject().layer()) & 1u)) return true;
        // The conjugate undoes a unit rotation. Nothing is scaled here, as the body's sizes
        // already include the scale, so t is a world distance too.
        const Quat inv = glm::conjugate(body->rotation);
        const Vec3 o = inv * (origin - body->origin);
        const Vec3 d = inv * dir;
        Vec3 n(0);
        float t = -1;
        switch (c.shape()) {
            case ColliderShape::Box:
                t = RayBox(o, d, body->halfExtents, n);
                break;
            case ColliderShape::Sphere:
                t = RaySphere(o, d, Vec3(0), body->radius);
                if (t >= 0) n = (o + d * t) / body->radius;
                break;
            case ColliderShape::Capsule:
                t = RayCapsule(o, d, body->radius, body->halfSpine, n);
                break;
            case ColliderShape::Mesh:
                MeshHits(*body);
                return true;
        }
        // The shape tests treat the ray as endless, so hits past `length` are dropped here.
        if (t >= 0 && t <= length) hits.push_back({body, t, body->rotation * n});
        return true;
    }

    void MeshHits(PhysicsBody& body) {
        struct Each : btCollisionWorld::RayResultCallback {
            RayCollector* self;
            PhysicsBody* body;
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                     bool normalInWorld) override {
                const btVector3 n =
                    normalInWorld
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
                // Bullet gives a fraction of the way from `from` to `to`: 0.25 on a ray of length
                // 40 is a distance of 10.
                self->hits.push_back({body, r.m_hitFraction * self->length, FromBt(n)});
                m_collisionObject = r.m_collisionObject;
                return m_closestHitFraction;  // stays 1: every triangle along the ray
            }
        } each;
        each.self = this;
        each.body = &body;
        const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(a, b, &body.object, body.object.getCollisionShape(),
                                        body.object.getWorldTransform(), each);
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float distance, uint32_t layerMask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, distance, layerMask, hitTriggers, out);
    return out;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float distance,
                              uint32_t layerMask, bool hitTriggers,
                              std::vector<RaycastHit>& out) const {
    out.clear();
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too. An infinite distance passes
    // and is clamped below.
    if (!(len > 1e-6f) || !(distance > 0) || !std::isfinite(len)) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return;
    Impl& m = *impl_;
    // Must come before the broadphase test, or bodies moved since the last step would be looked
    // for at their old places.
    m.SyncMoving();
    const Vec3 dir = direction / len;
    distance = std::min(distance, 1e5f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);

    RayCollector cb(from, to, dir, distance, layerMask, hitTriggers);
    m.broadphase.rayTest(from, to, cb);

    // Bullet reports in traversal order and may report one mesh twice where the ray crosses a
    // shared edge: sort, then keep each collider's nearest hit only.
    std::sort(
        cb.hits.begin(), cb.hits.end(), [](const RayCollector::Hit& a, const RayCollector::Hit& b) {
            // Colliders at equal distances are ordered by id, so the result does not depend on the
            // tree's traversal.
            return a.distance != b.distance ? a.distance < b.distance : a.body->id < b.body->id;
        });
    out.reserve(cb.hits.size());
    for (size_t i = 0; i < cb.hits.size(); ++i) {
        const RayCollector::Hit& h = cb.hits[i];
        bool seen = false;
        for (size_t k = 0; k < i && !seen; ++k) seen = cb.hits[k].body == h.body;
        if (seen) continue;
        RaycastHit hit;
        hit.collider = h.body->collider;
        hit.gameObject = &h.body->collider->gameObject();
        hit.distance = h.distance;
        hit.point = origin + dir * hit.distance;
        Vec3 n = math::Normalized(h.normal);
        if (glm::dot(n, dir) > 0) n = -n;  // a back face: report the side the ray came from
        hit.normal = n;
        out.push_back(hit);
    }
}

}  // namespace engine
