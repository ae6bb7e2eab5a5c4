#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

// What a collider is made of. Sizes are in the object's local space and scale with it.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec3 center{0};       // m, offset of the shape's middle from the object's origin
    Vec3 size{1};         // m, box: full extents along x, y, z [> 0]
    float radius = 0.5f;  // m, sphere and capsule [> 0]
    float height = 2.0f;  // m, capsule: total height along the local y axis, caps included
                          // [>= 2 * radius; less is a sphere]
    // Mesh: triangles in the object's local space. Static solid geometry only (walls, floors):
    // a mesh cannot be a trigger.
    std::shared_ptr<const TriangleMesh> mesh;
    // A trigger reports enter / stay / exit to the components of both objects and blocks
    // nothing: no ray cast (unless asked) and no character mover meets it.
    bool isTrigger = false;
    // Level geometry that never moves (walls, floors, furniture). A static solid is never
    // reported inside any trigger, and static colliders never pair with each other: that is
    // what keeps a step of a whole house cheap. Anything that moves or must be seen by triggers
    // (player, characters, doors, cut-scene actors) leaves this false; a static collider that
    // is moved anyway still follows its object.
    bool isStatic = false;
};

// Builders for the usual shapes, as in `AddComponent<Collider>(colliders::Box({2, 3, 0.2f}))`.
namespace colliders {
ColliderDef Box(const Vec3& size, const Vec3& center = Vec3(0));
ColliderDef Sphere(float radius, const Vec3& center = Vec3(0));
ColliderDef Capsule(float radius, float height, const Vec3& center = Vec3(0));
ColliderDef Mesh(std::shared_ptr<const TriangleMesh> mesh);
}  // namespace colliders

struct PhysicsBody;

// A collision shape on a game object. It is in the physics world while it is enabled and its
// object is active; it follows its object's world position and rotation (and scale) at each
// fixed step and before each query. Layer (0-31) and tag are its object's.
class Collider : public Component {
  public:
    explicit Collider(const ColliderDef& def = {});
    ~Collider() override;

    const ColliderDef& def() const { return def_; }
    ColliderShape shape() const { return def_.shape; }
    bool isTrigger() const { return def_.isTrigger; }
    bool isStatic() const { return def_.isStatic; }
    Vec3 center() const { return def_.center; }
    Vec3 size() const { return def_.size; }
    float radius() const { return def_.radius; }
    float height() const { return def_.height; }
    int layer() const;
    // The object's tag (exact, case-sensitive comparison).
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Replaces the shape (and flags); takes effect at once.
    void Reshape(const ColliderDef& def);

    // The collider's surface as world-space triangles (boxes and meshes; spheres and capsules
    // add nothing): level geometry for baking a navigation mesh.
    void AppendWorldTriangles(TriangleMesh& out) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    ColliderDef def_;
    PhysicsBody* body_ = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
