/*
 * Gives the baker a world-space box for a doorway and passes the component's enabled state on to
 * the mesh area it is bound to.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

NavMeshArea NavMeshObstacle::WorldArea() const {
    NavMeshArea a;
    const Vec3 half = size * 0.5f;
    bool first = true;
    // Bits 0, 1 and 2 of i choose the x, y and z side: 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = center + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                          i & 4 ? half.z : -half.z);
        const Vec3 p = transform().TransformPoint(corner);
        a.min = first ? p : glm::min(a.min, p);
        a.max = first ? p : glm::max(a.max, p);
        first = false;
    }
    return a;
}

void NavMeshObstacle::Bind(const std::shared_ptr<NavMesh>& mesh, size_t index) {
    mesh_ = mesh;
    index_ = index;
    Apply(isActiveAndEnabled() && !gameObject().isDestroyPending());
}

void NavMeshObstacle::Apply(bool shut) {
    // Does nothing before Bind or once the mesh is gone.
    if (std::shared_ptr<NavMesh> mesh = mesh_.lock()) mesh->SetAreaShut(index_, shut);
}

void NavMeshObstacle::OnEnable() {
    Apply(true);
}

void NavMeshObstacle::OnDisable() {
    Apply(false);
}

}  // namespace engine
