/*
 * Builds collider definitions and keeps a collider's presence in the physics world in step with
 * its component callbacks. Enabling registers it, disabling unregisters it, and destruction makes
 * the world forget it. Each of these calls first checks that a world instance exists, so without
 * one they do nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace colliders {
ColliderDef Box(const Vec3& size, const Vec3& center) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.center = center;
    return d;
}
ColliderDef Sphere(float radius, const Vec3& center) {
    ColliderDef d;
    d.shape = ColliderShape::Sphere;
    d.radius = radius;
    d.center = center;
    return d;
}
ColliderDef Capsule(float radius, float height, const Vec3& center) {
    ColliderDef d;
    d.shape = ColliderShape::Capsule;
    d.radius = radius;
    d.height = height;
    d.center = center;
    return d;
}
ColliderDef Mesh(std::shared_ptr<const TriangleMesh> mesh) {
    ColliderDef d;
    d.shape = ColliderShape::Mesh;
    d.mesh = std::move(mesh);
    // Set here because the default is false and a mesh serves only as unmoving solid geometry.
    d.isStatic = true;
    return d;
}
}  // namespace colliders

namespace {
// Works on its own copy, so the caller's definition keeps its flag. The constructor and Reshape
// both store the result, so def_ never holds a mesh trigger.
ColliderDef Checked(ColliderDef d) {
    if (d.shape == ColliderShape::Mesh && d.isTrigger) {
        // A triangle mesh has no inside to report: it stays a solid.
        Log::Warning("A mesh collider cannot be a trigger; it is made solid");
        d.isTrigger = false;
    }
    return d;
}
}  // namespace

Collider::Collider(const ColliderDef& def) : def_(Checked(def)) {}

Collider::~Collider() {
    // Normally gone already through OnDestroy; a collider freed some other way still leaves.
    if (body_ && PhysicsWorld::instance()) PhysicsWorld::instance()->Forget(*this);
}

int Collider::layer() const {
    return gameObject().layer();
}
const std::string& Collider::tag() const {
    return gameObject().tag();
}
bool Collider::CompareTag(std::string_view tag) const {
    return gameObject().CompareTag(tag);
}

// The definition is replaced before Rebuild, which receives only the collider. Without a body,
// just the stored definition changes.
void Collider::Reshape(const ColliderDef& def) {
    def_ = Checked(def);
    if (body_ && PhysicsWorld::instance()) PhysicsWorld::instance()->Rebuild(*this);
}

// Box centre and size go in as local values along with the matrix. Triggers are not filtered out,
// so a trigger box adds its triangles too; a null mesh adds none.
void Collider::AppendWorldTriangles(TriangleMesh& out) const {
    const Mat4& toWorld = transform().localToWorld();
    switch (def_.shape) {
        case ColliderShape::Box:
            out.AddBox(def_.center, def_.size, toWorld);
            break;
        case ColliderShape::Mesh:
            if (def_.mesh) out.Append(*def_.mesh, toWorld);
            break;
        case ColliderShape::Sphere:
        case ColliderShape::Capsule:
            break;
    }
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->Register(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->Unregister(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->Forget(*this);
}

}  // namespace engine
