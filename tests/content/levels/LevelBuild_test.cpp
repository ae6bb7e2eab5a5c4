// The shipped houses built from their plans: locked doors and gates closed to whoever walks the
// navigation mesh (the ghost girl) until their blockers are gone; the player facing into the
// room.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/Framing.h"
#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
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

// Every house starts the player looking over open floor, not into a wall an arm's length away,
// and the player built at the spawn faces that way.
TEST_F(LevelDoorsTest, ThePlayerStartsFacingIntoTheRoom) {
    for (int slot = 0; slot < 10; ++slot) {
        LevelPlan plan;
        std::vector<LevelIssue> issues;
        ASSERT_TRUE(LoadLevelPlan(LevelFileFor(slot), plan, issues));
        const GridPos spawn = *plan.FindOne('S');
        float open = 0;
        const engine::Vec3 facing = SpawnFacing(plan, spawn, &open);
        EXPECT_GE(open, 3.0f) << "house " << slot + 1 << " starts the player facing a wall";
        // The first step of the view is floor.
        const engine::Vec3 ahead = CellCentre(spawn) + facing * 1.0f;
        EXPECT_TRUE(IsWalkable(plan.At({static_cast<int>(ahead.x), static_cast<int>(ahead.z)})))
            << "house " << slot + 1;
        engine::GameObject& root = engine::Instantiate(*BuildLevelTemplate(plan, "House"));
        RunFrames(1);
        const kit::Player* player = game::StartManager::SM->Player.get();
        ASSERT_NE(player, nullptr);
        const engine::Vec3 forward = player->transform().forward();
        EXPECT_GT(glm::dot(forward, facing), 0.99f) << "house " << slot + 1;
        engine::Destroy(&root);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace content
