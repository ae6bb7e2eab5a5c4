#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// What blocks a doorway as the navigation mesh sees it: a box (in its object's space) that the
// level's mesh keeps as an area of its own when it is baked (NavMeshBuildInput::areas), shut
// while the object is active and the component enabled, open again once either goes off or
// the object is destroyed. A locked door's blocker carries one, so nobody walking the mesh
// plans through the door until it is unlocked.
class NavMeshObstacle : public Component {
  public:
    Vec3 size{1, 2, 1};  // m, in the object's space
    Vec3 center{0};      // m, in the object's space

    // The box in world space (the bounds of the turned box), for the baker.
    NavMeshArea WorldArea() const;
    // Ties it to area `index` of `mesh` (the baker does, right after baking) and shuts or opens
    // that area as the obstacle stands now.
    void Bind(const std::shared_ptr<NavMesh>& mesh, size_t index);
    bool bound() const { return !mesh_.expired(); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply(bool shut);

    std::weak_ptr<NavMesh> mesh_;
    size_t index_ = 0;
};

}  // namespace engine
