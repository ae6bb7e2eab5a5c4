#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

// The character's capsule: the sweeps and the push out of walls a character mover
// (CharacterMover.cpp) moves by.

namespace engine {

using namespace physics_detail;

namespace {

btCapsuleShape MakeCapsule(const CapsuleQuery& q) {
    const float r = std::max(q.radius, 1e-3f);
    return btCapsuleShape(r, std::max(0.f, q.height - 2 * r));
}

// Moving spheres against the simple shapes, exactly: a sphere of radius r moving along unit `d`
// from `o` meets a shape where the ray from `o` meets the shape grown by r. In the shape's own
// frame; returns the distance, or a negative number for no hit. A sphere that starts
// overlapping a shape is stopped at once (distance 0) if it moves deeper, else not at all.

// Ray against a capsule around the segment a-b (radius r).
float RaySegmentCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r,
                        Vec3& normal) {
    const Vec3 ba = b - a, oa = o - a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
    float t = -1;
    const float qa = baba - bard * bard;
    if (qa > 1e-9f) {
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - r * r * baba;
        const float h = qb * qb - qa * qc;
        if (h >= 0) {
            const float tt = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + tt * bard;
            if (tt >= 0 && y > 0 && y < baba) t = tt;
        }
    }
    if (t < 0) {
        // The end caps.
        for (const Vec3& c : {a, b}) {
            const float tc = RaySphere(o, d, c, r);
            if (tc >= 0 && (t < 0 || tc < t)) t = tc;
        }
    }
    if (t < 0) return -1;
    const Vec3 p = o + d * t;
    const float k = baba > 1e-12f ? std::clamp(glm::dot(p - a, ba) / baba, 0.f, 1.f) : 0.f;
    normal = math::Normalized(p - (a + ba * k));
    return t;
}

// Where a sphere centre at `o` already overlaps: the way out, or zero when it does not.
Vec3 OverlapNormalBox(const Vec3& o, const Vec3& h, float r) {
    const Vec3 q = glm::clamp(o, -h, h);
    const Vec3 off = o - q;
    const float dist = glm::length(off);
    if (dist >= r) return Vec3(0);
    if (dist > 1e-6f) return off / dist;
    // The centre is inside the box: out through the nearest face.
    int axis = 0;
    float best = 1e30f;
    for (int i = 0; i < 3; ++i) {
        const float depth = h[i] - std::abs(o[i]);
        if (depth < best) {
            best = depth;
            axis = i;
        }
    }
    Vec3 n(0);
    n[axis] = o[axis] >= 0 ? 1.f : -1.f;
    return n;
}

float SweepSphereBox(const Vec3& o, const Vec3& d, float r, const Vec3& h, Vec3& normal) {
    if (const Vec3 out = OverlapNormalBox(o, h, r); out != Vec3(0)) {
        if (glm::dot(out, d) >= 0) return -1;
        normal = out;
        return 0;
    }
    // Against the box grown by r on every side, then the rounded edges and corners.
    Vec3 faceNormal;
    const Vec3 e = h + Vec3(r);
    float t = RayBox(o, d, e, faceNormal);
    if (t < 0) {
        // The origin may be inside the grown box's corner regions, outside the rounded one.
        if (!(std::abs(o.x) <= e.x && std::abs(o.y) <= e.y && std::abs(o.z) <= e.z)) return -1;
        t = 0;
    }
    const Vec3 p = o + d * t;
    int outside = 0;
    Vec3 corner;
    for (int i = 0; i < 3; ++i) {
        corner[i] = p[i] < -h[i] ? -h[i] : (p[i] > h[i] ? h[i] : 0.f);
        if (p[i] < -h[i] || p[i] > h[i]) ++outside;
    }
    if (outside <= 1 && t > 0) {
        normal = faceNormal;
        return t;
    }
    // Near an edge or a corner: the capsules around the box edges that meet there.
    float best = -1;
    for (int free = 0; free < 3; ++free) {
        bool onEdge = true;
        for (int i = 0; i < 3; ++i)
            if (i != free && corner[i] == 0.f) onEdge = false;
        if (!onEdge) continue;
        Vec3 a = corner, b = corner;
        a[free] = -h[free];
        b[free] = h[free];
        Vec3 n;
        const float te = RaySegmentCapsule(o, d, a, b, r, n);
        if (te >= 0 && (best < 0 || te < best)) {
            best = te;
            normal = n;
        }
    }
    return best;
}

float SweepSphereCapsule(const Vec3& o, const Vec3& d, float r, float rc, float hs, Vec3& normal) {
    const Vec3 onSpine(0, std::clamp(o.y, -hs, hs), 0);
    const Vec3 off = o - onSpine;
    const float reach = r + rc;
    if (glm::dot(off, off) < reach * reach) {
        const Vec3 out = math::Normalized(off);
        if (out == Vec3(0) || glm::dot(out, d) >= 0) return -1;
        normal = out;
        return 0;
    }
    return RaySegmentCapsule(o, d, Vec3(0, -hs, 0), Vec3(0, hs, 0), reach, normal);
}

}  // namespace

bool PhysicsWorld::Impl::CapsuleMayTouch(const CapsuleQuery& q, const PhysicsBody& b) const {
    const Collider& c = *b.collider;
    if (c.isTrigger() || &c == q.self) return false;
    if (!((q.layerMask >> c.gameObject().layer()) & 1u)) return false;
    if (q.ignoreObject && c.transform().IsChildOf(q.ignoreObject->transform())) return false;
    return !(q.self && IsIgnored(q.self->instanceId(), b.id));
}

struct PhysicsWorld::Impl::SweepResult : btCollisionWorld::ConvexResultCallback {
    const Impl* m = nullptr;
    const CapsuleQuery* q = nullptr;
    btVector3 dir;
    PhysicsBody* body = nullptr;
    btVector3 normal, point;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return m->CapsuleMayTouch(*q, *BodyOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // A surface the capsule moves away from (or along) does not stop it; this is what
        // lets a capsule resting against a wall walk off it.
        if (n.dot(dir) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            body = BodyOf(r.m_hitCollisionObject);
            normal = n;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }
};

bool PhysicsWorld::CapsuleCast(const CapsuleQuery& q, const Vec3& motion, ShapeCastHit& hit) const {
    const float len = glm::length(motion);
    if (!(len > 1e-7f) || !std::isfinite(len)) return false;
    if (!std::isfinite(q.center.x) || !std::isfinite(q.center.y) || !std::isfinite(q.center.z))
        return false;
    Impl& m = *impl_;
    m.SyncMoving();
    const Vec3 dir = motion / len;
    Impl::SweepResult cb;
    cb.m = &m;
    cb.q = &q;
    cb.dir = ToBt(dir);
    if (q.height <= 2 * q.radius) return m.SphereCast(q, motion, hit, cb);
    const btCapsuleShape shape = MakeCapsule(q);
    const btTransform from(btQuaternion::getIdentity(), ToBt(q.center));
    const btTransform to(btQuaternion::getIdentity(), ToBt(q.center + motion));
    m.world.convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.body) return false;
    hit.collider = cb.body->collider;
    hit.distance = cb.m_closestHitFraction * len;
    hit.normal = math::Normalized(FromBt(cb.normal));
    hit.point = FromBt(cb.point);
    return true;
}

// A sphere's sweep: boxes, spheres and capsules exactly and without Bullet's iterative convex
// cast (which costs microseconds per surface met); meshes through Bullet, into `sweep`.
bool PhysicsWorld::Impl::SphereCast(const CapsuleQuery& q, const Vec3& motion, ShapeCastHit& hit,
                                    SweepResult& sweep) {
    Impl& m = *this;
    const float len = glm::length(motion);
    const Vec3 dir = motion / len;
    const float r = std::max(q.radius, 1e-3f);
    struct Candidates : btBroadphaseRayCallback {
        std::vector<PhysicsBody*> bodies;
        bool process(const btBroadphaseProxy* proxy) override {
            bodies.push_back(BodyOf(proxy));
            return true;
        }
    } cands;
    for (int i = 0; i < 3; ++i) {
        cands.m_rayDirectionInverse[i] =
            dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        cands.m_signs[i] = cands.m_rayDirectionInverse[i] < 0.0;
    }
    cands.m_lambda_max = len;
    const btVector3 from = ToBt(q.center), to = ToBt(q.center + motion);
    m.broadphase.rayTest(from, to, cands, btVector3(-r, -r, -r), btVector3(r, r, r));

    float best = len + 1;
    PhysicsBody* bestBody = nullptr;
    Vec3 bestNormal(0);
    const btSphereShape sphere(r);
    const btTransform fromXf(btQuaternion::getIdentity(), from),
        toXf(btQuaternion::getIdentity(), to);
    for (PhysicsBody* body : cands.bodies) {
        if (!m.CapsuleMayTouch(q, *body)) continue;
        const ColliderShape shape = body->collider->shape();
        if (shape == ColliderShape::Mesh) {
            btCollisionWorld::objectQuerySingle(&sphere, fromXf, toXf, &body->object,
                                                body->object.getCollisionShape(),
                                                body->object.getWorldTransform(), sweep, 0);
            continue;
        }
        const Quat inv = glm::conjugate(body->rotation);
        const Vec3 o = inv * (q.center - body->origin);
        const Vec3 d = inv * dir;
        Vec3 n(0);
        float t = -1;
        switch (shape) {
            case ColliderShape::Box:
                t = SweepSphereBox(o, d, r, body->halfExtents, n);
                break;
            case ColliderShape::Sphere:
                t = SweepSphereCapsule(o, d, r, body->radius, 0, n);
                break;
            case ColliderShape::Capsule:
                t = SweepSphereCapsule(o, d, r, body->radius, body->halfSpine, n);
                break;
            case ColliderShape::Mesh:
                break;
        }
        if (t < 0 || t > len || t >= best) continue;
        const Vec3 wn = body->rotation * n;
        if (glm::dot(wn, dir) > -1e-4f) continue;  // moving away from it, or along it
        best = t;
        bestBody = body;
        bestNormal = wn;
    }
    // The mesh callback kept its own nearest hit as a fraction of the motion.
    if (sweep.body && sweep.m_closestHitFraction * len < best) {
        hit.collider = sweep.body->collider;
        hit.distance = sweep.m_closestHitFraction * len;
        hit.normal = math::Normalized(FromBt(sweep.normal));
        hit.point = FromBt(sweep.point);
        return true;
    }
    if (!bestBody) return false;
    hit.collider = bestBody->collider;
    hit.distance = best;
    hit.normal = bestNormal;
    hit.point = q.center + dir * best - bestNormal * r;
    return true;
}

Vec3 PhysicsWorld::ComputePenetration(const CapsuleQuery& q) const {
    Impl& m = *impl_;
    m.SyncMoving();
    btCapsuleShape shape = MakeCapsule(q);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    struct Contacts : btCollisionWorld::ContactResultCallback {
        const Impl* m = nullptr;
        const CapsuleQuery* q = nullptr;
        const btCollisionObject* probe = nullptr;
        btVector3 push{0, 0, 0};
        btScalar deepest = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return m->CapsuleMayTouch(*q, *BodyOf(proxy));
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const btScalar d = cp.getDistance();
            if (d >= 0 || -d <= deepest) return 0;
            deepest = -d;
            // The normal is on the second object, pointing at the first.
            const btVector3 n =
                w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push = n * -d;
            return 0;
        }
    };
    Vec3 center = q.center;
    Vec3 total(0);
    // One contact at a time, deepest first, a few rounds: pushing out of one wall may push
    // into another in a corner.
    for (int round = 0; round < 4; ++round) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        Contacts cb;
        cb.m = &m;
        cb.q = &q;
        cb.probe = &probe;
        m.world.contactTest(&probe, cb);
        if (cb.deepest <= 1e-5f) break;
        const Vec3 push = FromBt(cb.push);
        center += push;
        total += push;
    }
    return total;
}

}  // namespace engine
