// A shipped house built from its plan: its locked doors and its gate are closed to whoever
// walks the navigation mesh (the ghost girl) until their blockers are gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "game/gameplay/LevelManager.h"
#include "support/EngineFixture.h"

namespace content {
namespace {

class LevelDoorsTest : public support::EngineFixture {};

engine::NavPathStatus Walk(const engine::Vec3& from, const engine::Vec3& to) {
    engine::NavMeshPath path;
    engine::NavMesh::current()->CalculatePath(from, to, path);
    return path.status;
}

TEST_F(LevelDoorsTest, TheGhostGirlCannotWalkThroughLockedDoorsOrTheGate) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(0), plan, issues));
    engine::GameObject& root = engine::Instantiate(*BuildLevelTemplate(plan, "Level01"));
    RunFrames(2);
    ASSERT_NE(engine::NavMesh::current(), nullptr);
    auto* level = root.GetComponent<game::LevelManager>();
    ASSERT_NE(level, nullptr);
    const engine::Vec3 ghost = CellCentre(*plan.FindOne('g'));
    const engine::Vec3 kid = CellCentre(*plan.FindOne('k'));
    const engine::Vec3 exit = CellCentre(*plan.FindOne('X'));

    // The cut-scene set-up leaves the bedroom doors' blockers off; play switches them on.
    EXPECT_EQ(Walk(ghost, kid), engine::NavPathStatus::Complete);
    for (const auto& blocker : level->MissionDoorCollider) blocker->SetActive(true);
    EXPECT_EQ(Walk(ghost, kid), engine::NavPathStatus::Partial);
    EXPECT_EQ(Walk(ghost, exit), engine::NavPathStatus::Partial);

    // The room key destroys the blockers, the lock pick the gate.
    for (const auto& blocker : level->MissionDoorCollider) engine::Destroy(blocker.get());
    RunFrames(1);
    EXPECT_EQ(Walk(ghost, kid), engine::NavPathStatus::Complete);
    EXPECT_EQ(Walk(ghost, exit), engine::NavPathStatus::Partial);
    engine::Destroy(level->MainEnteranceGateCollider.get());
    RunFrames(1);
    EXPECT_EQ(Walk(ghost, exit), engine::NavPathStatus::Complete);
}

}  // namespace
}  // namespace content
