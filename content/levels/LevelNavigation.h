#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"

namespace content {

// Bakes the level's navigation mesh from its own static solid colliders before the level's
// first frame and makes it the current one, so the ghost girl, the cut-scene kid and the
// player's scripted walks find their way. Only this level's geometry counts, even in the
// frame where the level it replaces is still going away. The doorways of its NavMeshObstacles
// (the locked doors' blockers, the gate) are kept apart, shut while the blockers stand.
class LevelNavigation : public engine::Script {
  public:
    std::string levelName;

    void Start() override;
    void OnDestroy() override;

    // What Start bakes: the level's static solid colliders, and an area for each obstacle.
    engine::NavMeshBuildInput BuildInput() const;

  private:
    std::shared_ptr<engine::NavMesh> mesh_;
};

}  // namespace content
