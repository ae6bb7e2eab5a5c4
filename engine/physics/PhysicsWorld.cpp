#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/TriangleMesh.h"

// The physics world's bodies: a collider's shape and placement in the Bullet world, from its
// registration to its removal, and the step that brings them to their objects. Ray casts are in
// PhysicsQueries.cpp, trigger contacts in PhysicsTriggers.cpp, the character's capsule in
// PhysicsCapsule.cpp.

namespace engine {

using namespace physics_detail;

namespace {

PhysicsWorld* theWorld = nullptr;

}  // namespace

void PhysicsWorld::Impl::BuildShape(PhysicsBody& body, const ColliderDef& d, const Vec3& scale) {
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

void PhysicsWorld::Impl::PlaceBody(PhysicsBody& body) {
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

void PhysicsWorld::Impl::SyncBody(PhysicsBody& body) {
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

void PhysicsWorld::Impl::SyncMoving() {
    for (PhysicsBody* b : moving) SyncBody(*b);
    for (PhysicsBody* b : recentStatics) SyncBody(*b);
}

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

// --- stepping --------------------------------------------------------------------------------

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

void PhysicsWorld::CollectStaticGeometry(TriangleMesh& out) const {
    for (const auto& b : impl_->bodies)
        if (b->collider->isStatic() && !b->collider->isTrigger())
            b->collider->AppendWorldTriangles(out);
}

}  // namespace engine
