#include "content/levels/LevelNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace content {

void LevelNavigation::Start() {
    engine::NavMeshBuildInput input;
    input.name = levelName.empty() ? gameObject().name() : levelName;
    for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>(true))
        if (c->isStatic() && !c->isTrigger()) c->AppendWorldTriangles(input.geometry);
    mesh_ = engine::NavMesh::Bake(input);
    if (mesh_) engine::NavMesh::SetCurrent(mesh_);
}

void LevelNavigation::OnDestroy() {
    // Leave the mesh of a level that replaced this one alone.
    if (mesh_ && engine::NavMesh::current() == mesh_.get()) engine::NavMesh::SetCurrent(nullptr);
}

}  // namespace content
