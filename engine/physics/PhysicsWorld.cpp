#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

namespace {

PhysicsWorld* theWorld = nullptr;

// Bullet filter groups. Bullet pairs two objects only when each one's group is in the other's
// mask. The only pairs the broadphase keeps are the ones trigger callbacks need: a trigger and
// something that moves. Solids never pair with solids (movers sweep, they do not collide), and
// static solids pair with nothing, so level geometry costs nothing per step, even where a
// trigger volume overlaps a wall.
constexpr int kStaticSolid = 1 << 0;
constexpr int kMovingSolid = 1 << 1;
constexpr int kStaticTrigger = 1 << 2;
constexpr int kMovingTrigger = 1 << 3;

int GroupOf(const ColliderDef& d) {
    if (d.isTrigger) return d.isStatic ? kStaticTrigger : kMovingTrigger;
    return d.isStatic ? kStaticSolid : kMovingSolid;
}

int MaskOf(int group) {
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

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

uint64_t Mix(uint64_t a, uint64_t b) {
    return a * 0x9E3779B97F4A7C15ull ^ (b + (a << 6) + (a >> 2));
}

struct IdPair {
    uint64_t lo, hi;
    bool operator==(const IdPair&) const = default;
};
struct IdPairHash {
    size_t operator()(const IdPair& p) const { return static_cast<size_t>(Mix(p.lo, p.hi)); }
};
IdPair MakeIdPair(uint64_t a, uint64_t b) {
    return a < b ? IdPair{a, b} : IdPair{b, a};
}

}  // namespace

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

namespace {

PhysicsBody* BodyOf(const btCollisionObject* o) {
    return static_cast<PhysicsBody*>(o->getUserPointer());
}
PhysicsBody* BodyOf(const btBroadphaseProxy* p) {
    return BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// A trigger contact between two colliders, lower instance id first.
struct Overlap {
    uint64_t lo, hi;
    Handle a, b;  // colliders `lo` and `hi`
    bool operator<(const Overlap& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool Same(const Overlap& o) const { return lo == o.lo && hi == o.hi; }
};

Overlap MakeOverlap(const Collider& x, const Collider& y) {
    if (x.instanceId() < y.instanceId())
        return {x.instanceId(), y.instanceId(), x.handle(), y.handle()};
    return {y.instanceId(), x.instanceId(), y.handle(), x.handle()};
}

enum class TriggerKind { Enter, Stay, Exit };

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const PhysicsBody* a = BodyOf(p0);
            const PhysicsBody* b = BodyOf(p1);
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
    std::unordered_set<IdPair, IdPairHash> ignored;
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

    // What a capsule query may touch: solids only, not its own hierarchy, not what it ignores.
    bool CapsuleMayTouch(const CapsuleQuery& q, const PhysicsBody& b) const {
        const Collider& c = *b.collider;
        if (c.isTrigger() || &c == q.self) return false;
        if (!((q.layerMask >> c.gameObject().layer()) & 1u)) return false;
        if (q.ignoreObject && c.transform().IsChildOf(q.ignoreObject->transform())) return false;
        return !(q.self && IsIgnored(q.self->instanceId(), b.id));
    }

    struct SweepResult : btCollisionWorld::ConvexResultCallback {
        const Impl* m = nullptr;
        const CapsuleQuery* q = nullptr;
        btVector3 dir;
        PhysicsBody* body = nullptr;
        btVector3 normal, point;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return m->CapsuleMayTouch(*q, *BodyOf(proxy));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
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

    bool SphereCast(const CapsuleQuery& q, const Vec3& motion, ShapeCastHit& hit,
                    SweepResult& mesh);

    bool IsIgnored(uint64_t a, uint64_t b) const {
        return !ignored.empty() && ignored.count(MakeIdPair(a, b)) > 0;
    }

    void BuildShape(PhysicsBody& body, const ColliderDef& d, const Vec3& scale) {
        body.meshData.reset();
        body.mesh.reset();
        switch (d.shape) {
            case ColliderShape::Box: {
                const Vec3 half = glm::max(d.size * 0.5f, Vec3(1e-3f));
                body.shape = std::make_unique<btBoxShape>(ToBt(half));
                // A box's margin sits inside its extents; keep it small for thin walls.
                body.shape->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z))));
                body.shape->setLocalScaling(ToBt(scale));
                break;
            }
            case ColliderShape::Sphere: {
                body.shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-3f));
                const float s = std::max(scale.x, std::max(scale.y, scale.z));
                body.shape->setLocalScaling(btVector3(s, s, s));
                break;
            }
            case ColliderShape::Capsule: {
                const float r = std::max(d.radius, 1e-3f);
                body.shape = std::make_unique<btCapsuleShape>(r, std::max(0.f, d.height - 2 * r));
                const float sr = std::max(scale.x, scale.z);
                body.shape->setLocalScaling(btVector3(sr, scale.y, sr));
                break;
            }
            case ColliderShape::Mesh: {
                if (!d.mesh || d.mesh->empty()) {
                    // Nothing to collide with; a tiny box keeps the body valid.
                    body.shape = std::make_unique<btBoxShape>(btVector3(1e-3f, 1e-3f, 1e-3f));
                    break;
                }
                body.mesh = d.mesh;
                btIndexedMesh part;
                part.m_numTriangles = static_cast<int>(d.mesh->triangleCount());
                part.m_triangleIndexBase =
                    reinterpret_cast<const unsigned char*>(d.mesh->indices.data());
                part.m_triangleIndexStride = 3 * sizeof(uint32_t);
                part.m_numVertices = static_cast<int>(d.mesh->vertices.size());
                part.m_vertexBase = reinterpret_cast<const unsigned char*>(d.mesh->vertices.data());
                part.m_vertexStride = sizeof(Vec3);
                part.m_indexType = PHY_INTEGER;
                part.m_vertexType = PHY_FLOAT;
                body.meshData = std::make_unique<btTriangleIndexVertexArray>();
                body.meshData->addIndexedMesh(part, PHY_INTEGER);
                auto shape = std::make_unique<btBvhTriangleMeshShape>(body.meshData.get(), true);
                if (scale != Vec3(1)) shape->setLocalScaling(ToBt(scale));
                body.shape = std::move(shape);
                break;
            }
        }
        body.scale = scale;
        body.halfExtents = glm::max(d.size * 0.5f, Vec3(1e-3f)) * scale;
        if (d.shape == ColliderShape::Sphere) {
            body.radius = std::max(d.radius, 1e-3f) * std::max(scale.x, std::max(scale.y, scale.z));
        } else {
            const float r = std::max(d.radius, 1e-3f);
            body.radius = r * std::max(scale.x, scale.z);
            body.halfSpine = std::max(0.f, d.height - 2 * r) * 0.5f * scale.y;
        }
        body.object.setCollisionShape(body.shape.get());
    }

    static Vec3 ScaleOf(const Collider& c) { return glm::abs(c.transform().lossyScale()); }

    void PlaceBody(PhysicsBody& body) {
        const Transform& t = body.collider->transform();
        const Quat rot = t.rotation();
        Vec3 origin = t.position() + rot * (body.collider->center() * body.scale);
        if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
            origin = Vec3(0, -1e4f, 0);  // out of everyone's way until it gets a real place
        body.object.setWorldTransform(btTransform(ToBt(rot), ToBt(origin)));
        body.rotation = rot;
        body.origin = origin;
        body.transformVersion = t.version();
        body.placement = ++placements;
    }

    // Follows the collider's object if it moved since the last sync.
    void SyncBody(PhysicsBody& body) {
        const Transform& t = body.collider->transform();
        if (t.version() == body.transformVersion) return;
        const Vec3 p = t.position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            // Bad content or a bad computation: keep the collider where it last was.
            body.transformVersion = t.version();
            Log::WarningOnce("physics-nan-" + std::to_string(body.id),
                             "Collider on '" + body.collider->gameObject().name() +
                                 "' has a position that is not a number; it stays where it was");
            return;
        }
        const Vec3 scale = ScaleOf(*body.collider);
        if (scale != body.scale) {
            if (body.collider->shape() == ColliderShape::Mesh) {
                body.shape->setLocalScaling(ToBt(scale));
                body.scale = scale;
            } else {
                BuildShape(body, body.collider->def(), scale);
            }
        }
        PlaceBody(body);
        world.updateSingleAabb(&body.object);
    }

    // Before a query: what moves, and static geometry placed since the last step (a level
    // being built), are where their objects are now.
    void SyncMoving() {
        for (PhysicsBody* b : moving) SyncBody(*b);
        for (PhysicsBody* b : recentStatics) SyncBody(*b);
    }

    // Whether the shapes truly overlap: the broadphase only knows bounding boxes.
    bool Touching(PhysicsBody& a, PhysicsBody& b) {
        struct Probe : btCollisionWorld::ContactResultCallback {
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() < 0) touching = true;
                return 0;
            }
        } probe;
        world.contactPairTest(&a.object, &b.object, probe);
        return probe.touching;
    }

    void FindOverlaps() {
        fresh.clear();
        touchMemoNext.clear();
        btBroadphasePairArray& pairs =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            PhysicsBody* a = BodyOf(pairs[i].m_pProxy0);
            PhysicsBody* b = BodyOf(pairs[i].m_pProxy1);
            if (!a->collider->isTrigger() && !b->collider->isTrigger()) continue;
            if (!TestAabbAgainstAabb2(a->object.getBroadphaseHandle()->m_aabbMin,
                                      a->object.getBroadphaseHandle()->m_aabbMax,
                                      b->object.getBroadphaseHandle()->m_aabbMin,
                                      b->object.getBroadphaseHandle()->m_aabbMax))
                continue;  // a stale pair the broadphase has not cleaned up yet
            if (TouchingAsLastFound(*a, *b))
                fresh.push_back(MakeOverlap(*a->collider, *b->collider));
        }
        std::sort(fresh.begin(), fresh.end());
        std::sort(touchMemoNext.begin(), touchMemoNext.end());
        touchMemo.swap(touchMemoNext);
    }

    // Touching, asked again only when one of the two was placed since the last step asked.
    bool TouchingAsLastFound(PhysicsBody& a, PhysicsBody& b) {
        PhysicsBody& lo = a.id < b.id ? a : b;
        PhysicsBody& hi = a.id < b.id ? b : a;
        TouchMemo memo{lo.id, hi.id, lo.placement, hi.placement, false};
        const auto it = std::lower_bound(touchMemo.begin(), touchMemo.end(), memo);
        if (it != touchMemo.end() && it->lo == memo.lo && it->hi == memo.hi &&
            it->placementLo == memo.placementLo && it->placementHi == memo.placementHi)
            memo.touching = it->touching;
        else
            memo.touching = Touching(a, b);
        touchMemoNext.push_back(memo);
        return memo.touching;
    }

    // Takes the collider's contacts out of the current sets; they become exits.
    void StripContacts(uint64_t id) {
        auto involves = [id](const Overlap& o) { return o.lo == id || o.hi == id; };
        for (const Overlap& o : overlaps)
            if (involves(o)) pendingExits.push_back(o);
        std::erase_if(overlaps, involves);
        std::erase_if(fresh, involves);
    }
};

namespace {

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

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    theWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (theWorld == this) theWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::instance() {
    return theWorld;
}

size_t PhysicsWorld::colliderCount() const {
    return impl_->bodies.size();
}

// --- colliders -------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    if (c.body_) return;
    Impl& m = *impl_;
    auto body = std::make_unique<PhysicsBody>();
    body->collider = &c;
    body->id = c.instanceId();
    body->order = m.registrations++;
    m.BuildShape(*body, c.def(), Impl::ScaleOf(c));
    body->object.setUserPointer(body.get());
    int flags =
        c.isStatic() ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->object.setCollisionFlags(flags);
    body->group = GroupOf(c.def());
    body->mask = MaskOf(body->group);
    m.PlaceBody(*body);
    // Always with a group and a mask: without them Bullet files the object as static.
    m.world.addCollisionObject(&body->object, body->group, body->mask);
    c.body_ = body.get();
    (c.isStatic() ? m.recentStatics : m.moving).push_back(body.get());
    // A static collider is followed only when its object moves, which it hardly ever does.
    if (c.isStatic()) c.transform().WatchMoves();
    m.bodies.push_back(std::move(body));
}

void PhysicsWorld::Unregister(Collider& c) {
    if (!c.body_) return;
    Impl& m = *impl_;
    PhysicsBody* body = c.body_;
    m.StripContacts(body->id);
    m.world.removeCollisionObject(&body->object);
    std::erase(m.moving, body);
    std::erase(m.recentStatics, body);
    std::erase_if(m.bodies,
                  [body](const std::unique_ptr<PhysicsBody>& b) { return b.get() == body; });
    c.body_ = nullptr;
}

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

void PhysicsWorld::Rebuild(Collider& c) {
    if (!c.body_) return;
    Impl& m = *impl_;
    PhysicsBody& body = *c.body_;
    const bool wasStatic = !(body.group & (kMovingSolid | kMovingTrigger));
    m.world.removeCollisionObject(&body.object);
    m.BuildShape(body, c.def(), Impl::ScaleOf(c));
    int flags =
        c.isStatic() ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.object.setCollisionFlags(flags);
    body.group = GroupOf(c.def());
    body.mask = MaskOf(body.group);
    m.PlaceBody(body);
    m.world.addCollisionObject(&body.object, body.group, body.mask);
    if (wasStatic != c.isStatic()) {
        if (c.isStatic()) {
            std::erase(m.moving, &body);
            c.transform().WatchMoves();
        } else {
            std::erase(m.recentStatics, &body);
            m.moving.push_back(&body);
        }
    }
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    Impl& m = *impl_;
    const IdPair key = MakeIdPair(a.instanceId(), b.instanceId());
    if (ignore) {
        if (!m.ignored.insert(key).second) return;
        if (a.body_ && b.body_)
            m.broadphase.getOverlappingPairCache()->removeOverlappingPair(
                a.body_->object.getBroadphaseHandle(), b.body_->object.getBroadphaseHandle(),
                &m.dispatcher);
    } else {
        if (m.ignored.erase(key) == 0) return;
        // The broadphase only finds pairs as bounds change: re-adding one of them makes it
        // look again.
        if (a.body_ && b.body_) {
            PhysicsBody& body = *a.body_;
            m.world.removeCollisionObject(&body.object);
            m.world.addCollisionObject(&body.object, body.group, body.mask);
        }
    }
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return impl_->IsIgnored(a.instanceId(), b.instanceId());
}

// --- stepping and triggers ---------------------------------------------------------------------

void PhysicsWorld::Step(float /*dt*/) {
    Impl& m = *impl_;
    // Bodies are kinematic or static: a step is bringing them to their objects and finding
    // what overlaps. Nothing is integrated, so `dt` does not matter here. Only what can have
    // moved is visited: the moving bodies, statics registered since the last step, and statics
    // whose objects were moved all the same; in registration order, as a pass over every body
    // would.
    m.due.assign(m.moving.begin(), m.moving.end());
    m.due.insert(m.due.end(), m.recentStatics.begin(), m.recentStatics.end());
    if (World::HasCurrent())
        for (GameObject* o : World::Current().TakeMovedWatched())
            for (Collider* c : o->GetComponents<Collider>())
                if (c->body_ && c->isStatic()) m.due.push_back(c->body_);
    std::sort(m.due.begin(), m.due.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->order < b->order; });
    m.due.erase(std::unique(m.due.begin(), m.due.end()), m.due.end());
    for (PhysicsBody* b : m.due) m.SyncBody(*b);
    m.recentStatics.clear();
    m.world.computeOverlappingPairs();
    m.FindOverlaps();
    m.stepped = true;
}

void PhysicsWorld::DispatchTriggers() {
    Impl& m = *impl_;
    struct Event {
        TriggerKind kind;
        Handle a, b;
    };
    std::vector<Event> events;
    for (const Overlap& o : m.pendingExits) events.push_back({TriggerKind::Exit, o.a, o.b});
    m.pendingExits.clear();
    if (m.stepped) {
        // Sorted sets: one merge walk gives exits, enters and stays.
        std::vector<Event> enters, stays;
        size_t i = 0, j = 0;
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

// --- queries ---------------------------------------------------------------------------------

namespace {

// Ray against the simple shapes, in the shape's own frame: faster than Bullet's general convex
// cast and exact. A ray that starts inside a shape does not hit it. `d` is unit; returns the
// distance along it, or a negative number for no hit.
float RayBox(const Vec3& o, const Vec3& d, const Vec3& h, Vec3& normal) {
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

float RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0) return -1;
    const float b = glm::dot(oc, d);
    const float disc = b * b - cc;
    if (disc < 0) return -1;
    const float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
}

float RayCapsule(const Vec3& o, const Vec3& d, float r, float hs, Vec3& normal) {
    // Inside: the origin is within r of the spine.
    const Vec3 onSpine(0, std::clamp(o.y, -hs, hs), 0);
    if (glm::dot(o - onSpine, o - onSpine) < r * r) return -1;
    float best = -1;
    const float a = d.x * d.x + d.z * d.z;
    if (a > 1e-12f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = o.y + d.y * t;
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
        if (!((layerMask >> c.gameObject().layer()) & 1u)) return true;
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
    if (!(len > 1e-6f) || !(distance > 0) || !std::isfinite(len)) return;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return;
    Impl& m = *impl_;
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

namespace {

btCapsuleShape MakeCapsule(const CapsuleQuery& q) {
    const float r = std::max(q.radius, 1e-3f);
    return btCapsuleShape(r, std::max(0.f, q.height - 2 * r));
}

}  // namespace

namespace {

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

void PhysicsWorld::CollectStaticGeometry(TriangleMesh& out) const {
    for (const auto& b : impl_->bodies)
        if (b->collider->isStatic() && !b->collider->isTrigger())
            b->collider->AppendWorldTriangles(out);
}

}  // namespace engine
