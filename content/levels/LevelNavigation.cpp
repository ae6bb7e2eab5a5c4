#include "content/levels/LevelNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

namespace content {

engine::NavMeshBuildInput LevelNavigation::BuildInput() const {
    engine::NavMeshBuildInput input;
    input.name = levelName.empty() ? gameObject().name() : levelName;
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        if (c->isStatic() && !c->isTrigger()) c->AppendWorldTriangles(input.geometry);
    // Locked doors and the gate: areas of their own, shut while their blockers stand.
    const auto obstacles = gameObject().GetComponentsInChildren<engine::NavMeshObstacle>(true);
    for (engine::NavMeshObstacle* o : obstacles) input.areas.push_back(o->WorldArea());
    return input;
}

void LevelNavigation::Start() {
    mesh_ = engine::NavMesh::Bake(BuildInput());
    if (!mesh_) return;
    const auto obstacles = gameObject().GetComponentsInChildren<engine::NavMeshObstacle>(true);
    for (size_t i = 0; i < obstacles.size(); ++i) obstacles[i]->Bind(mesh_, i);
    engine::NavMesh::SetCurrent(mesh_);
}

void LevelNavigation::OnDestroy() {
    // Leave the mesh of a level that replaced this one alone.
    if (mesh_ && engine::NavMesh::current() == mesh_.get()) engine::NavMesh::SetCurrent(nullptr);
}

}  // namespace content
