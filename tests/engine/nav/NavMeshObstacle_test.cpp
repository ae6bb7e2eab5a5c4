/*
 * Checks that a door object can shut and reopen one marked area of a navigation mesh without a new
 * bake. The fixture derives the area from the door's obstacle, bakes it into the mesh and binds
 * the obstacle to it. From then on the door's presence decides whether paths, rays and placements
 * get through, and an agent under way has to follow those changes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::NavMesh;
using engine::NavPathStatus;
using engine::Vec3;

// Two rooms of 6 m x 6 m (x 0..6 and 6..12) joined by a 1.2 m doorway at z = 3, and a door in
// it: a blocker with an obstacle, the mesh's one shuttable area.
class DoorTest : public ::testing::Test {
  protected:
    engine::Engine engine{engine::EngineConfig{}};
    std::shared_ptr<NavMesh> mesh;
    engine::GameObject* door = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        door = &engine::CreateGameObject("Door");
        door->transform().SetPosition({6, 0, 3});
        door->transform().SetEulerAngles({0, 90, 0});  // turned: its bounds still fill the doorway
        auto& obstacle = door->AddComponent<engine::NavMeshObstacle>();
        // After the quarter turn the 1.2 m lie along z, matching the gap from 2.4 to 3.6, and the
        // 1 m depth covers the 0.2 m wall.
        obstacle.size = {1.2f, 2, 1};
        engine::NavMeshBuildInput in;
        in.name = "TwoRooms";
        auto& g = in.geometry;
        g.AddBox(Vec3(6, -0.1f, 3), Vec3(12, 0.2f, 6));
        g.AddBox(Vec3(6, 1.25f, 1.2f), Vec3(0.2f, 2.5f, 2.4f));
        g.AddBox(Vec3(6, 1.25f, 4.8f), Vec3(0.2f, 2.5f, 2.4f));
        // Needs the door's final position, turn and size, and must come before the bake. As the
        // first area pushed it gets index 0, used throughout below.
        in.areas.push_back(obstacle.WorldArea());
        mesh = NavMesh::Bake(in);
        ASSERT_TRUE(mesh);
        ASSERT_GT(mesh->AreaPolygonCount(0), 0) << "the doorway is an area of its own";
        obstacle.Bind(mesh, 0);
        NavMesh::SetCurrent(mesh);
    }
    void TearDown() override {
        NavMesh::SetCurrent(nullptr);
        engine::Log::SetEchoToStderr(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    NavPathStatus Across() const {
        engine::NavMeshPath path;
        // The status is what counts, since a path that ends short of its goal is still a path.
        mesh->CalculatePath({2, 0, 3}, {10, 0, 3}, path);
        return path.status;
    }
};

TEST_F(DoorTest, AStandingBlockerShutsTheDoorwayUntilItGoes) {
    EXPECT_TRUE(mesh->IsAreaShut(0));
    EXPECT_EQ(Across(), NavPathStatus::Partial);
    EXPECT_FALSE(mesh->Raycast({2, 0, 3}, {10, 0, 3}));
    Vec3 placed;
    EXPECT_FALSE(mesh->FindPlacement({6, 0, 3}, 0.5f, 0.1f, placed)) << "nobody stands in it";

    door->SetActive(false);  // a blocker switched off opens it, switched on shuts it again
    EXPECT_EQ(Across(), NavPathStatus::Complete);
    door->SetActive(true);
    EXPECT_EQ(Across(), NavPathStatus::Partial);

    engine::Destroy(door);
    // Destroying is given a frame to take effect, whereas switching the door off and on above is
    // checked at once.
    Frames(1);
    EXPECT_FALSE(mesh->IsAreaShut(0));
    EXPECT_EQ(Across(), NavPathStatus::Complete);
    EXPECT_TRUE(mesh->Raycast({2, 0, 3}, {10, 0, 3}));
}

TEST_F(DoorTest, AnAgentWaitsAtTheLockedDoorAndWalksOnWhenItOpens) {
    auto& walker = engine::CreateGameObject("Walker");
    walker.transform().SetPosition({2, 0, 3});
    engine::NavMeshAgentDef def;
    def.speed = 3;
    auto& agent = walker.AddComponent<engine::NavMeshAgent>(def);
    ASSERT_TRUE(agent.SetDestination({10, 0, 3}));
    // Four seconds at 3 m/s would cover up to 12 m, so it is the door that holds the walker short
    // of x = 6, not a lack of time.
    Frames(240);
    EXPECT_LT(walker.transform().position().x, 6.0f) << "it does not walk through the door";
    engine::Destroy(door);
    // No new destination is given: the agent has to notice the opening by itself.
    Frames(240);
    EXPECT_NEAR(walker.transform().position().x, 10, 0.1f);
}

}  // namespace
