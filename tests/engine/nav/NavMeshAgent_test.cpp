/*
 * Walks agents over a small mesh baked in memory and checks where they stand after a given number
 * of engine frames. The fixture makes that mesh the current one, which agents look up for
 * themselves, so it has to be in place before an agent is expected to find ground. A test then
 * spawns an agent, gives it a destination and runs frames, 60 of them counting as one second.
 * Position, path and velocity are read between frames, which shows both what takes effect at once
 * and what needs a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::NavMesh;
using engine::NavMeshAgent;
using engine::Vec3;

// Two rooms of 6 m x 6 m side by side (x 0..6 and 6..12), joined by a 1.2 m doorway at z = 3.
std::shared_ptr<NavMesh> TwoRooms() {
    // Boxes are given by centre and size. The floor's top lies at y = 0, and the two wall pieces
    // cover z 0 to 2.4 and 3.6 to 6, which leaves the doorway between them. There are no outer
    // walls: the mesh simply ends near the floor's edge.
    engine::NavMeshBuildInput in;
    in.name = "TwoRooms";
    auto& g = in.geometry;
    g.AddBox(Vec3(6, -0.1f, 3), Vec3(12, 0.2f, 6));
    g.AddBox(Vec3(6, 1.25f, 1.2f), Vec3(0.2f, 2.5f, 2.4f));
    g.AddBox(Vec3(6, 1.25f, 4.8f), Vec3(0.2f, 2.5f, 2.4f));
    return NavMesh::Bake(in);
}

class AgentTest : public ::testing::Test {
  protected:
    engine::Engine engine{engine::EngineConfig{}};

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        NavMesh::SetCurrent(TwoRooms());
        // A fatal failure here makes the test body be skipped, so no test runs against a missing
        // mesh.
        ASSERT_NE(NavMesh::current(), nullptr);
    }
    void TearDown() override {
        // The current mesh is static state and would otherwise carry over into the next test.
        NavMesh::SetCurrent(nullptr);
        engine::Log::SetEchoToStderr(true);
    }
    NavMeshAgent& Spawn(const Vec3& at, const engine::NavMeshAgentDef& def = {}) {
        auto& o = engine::CreateGameObject("Agent");
        // Placed before the agent is added, because tests ask whether it is on the mesh before any
        // frame has run.
        o.transform().SetPosition(at);
        return o.AddComponent<NavMeshAgent>(def);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    static Vec3 Pos(const NavMeshAgent& a) { return a.transform().position(); }
    // Distance on the floor plan. Height is left out because the mesh surface may lie slightly off
    // the floor's y = 0.
    static float Flat(const Vec3& a, const Vec3& b) {
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }
    using Vec2 = engine::Vec2;
};

TEST_F(AgentTest, WalksThroughTheDoorwayToItsDestinationWithinItsSpeedAndStops) {
    engine::NavMeshAgentDef def;
    def.speed = 2.0f;
    def.acceleration = 4.0f;
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 5.2f), def);
    ASSERT_TRUE(agent.isOnNavMesh());
    const Vec3 goal(11, 0, 5.2f);  // straight across is the wall: the way is through the door
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.hasPath());
    const float planned = agent.remainingDistance();
    // Straight across is 10 m. Dipping from z = 5.2 to the doorway's edge at 3.6 and back takes at
    // least 2 * sqrt(25 + 1.6 * 1.6), about 10.5 m, so a plan under 10.3 m would have cut through
    // the wall.
    EXPECT_GT(planned, Flat(Pos(agent), goal) + 0.3f);

    Vec3 last = Pos(agent);
    float lastRemaining = agent.remainingDistance();
    bool passedDoor = false;
    int frames = 0;
    // The cap of 1200 frames, 20 seconds, ends the loop for an agent that never arrives.
    for (; frames < 60 * 20 && agent.hasPath(); ++frames) {
        Frames(1);
        const Vec3 now = Pos(agent);
        // At 2 m/s a frame may cover 0.033 m at most, so a jump or a snap to a corner shows up
        // here.
        EXPECT_LE(Flat(now, last), def.speed / 60 + 1e-4f) << "frame " << frames;
        if (agent.hasPath()) {
            EXPECT_LE(agent.remainingDistance(), lastRemaining + 1e-4f);
            lastRemaining = agent.remainingDistance();
        }
        // The product is zero or negative when the two positions lie on different sides of x = 6,
        // as with 5.98 and 6.01. Frames without movement along x are left out. The crossing must
        // lie between z 2.6 and 3.4, clear of the jambs.
        if ((last.x - 6) * (now.x - 6) <= 0 && now.x != last.x)
            passedDoor = now.z > 2.4f + 0.2f && now.z < 3.6f - 0.2f;
        last = now;
    }
    EXPECT_FALSE(agent.hasPath());
    EXPECT_TRUE(passedDoor);
    EXPECT_LT(Flat(Pos(agent), goal), 0.05f);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Speeding up and braking at 4 m/s^2 takes longer than cruising the whole way.
    EXPECT_GT(frames, static_cast<int>(60 * planned / def.speed));
    Frames(30);
    EXPECT_LT(Flat(Pos(agent), goal), 0.05f) << "stays once arrived";
}

TEST_F(AgentTest, TurnsTowardsWhereItWalksAtItsAngularSpeed) {
    engine::NavMeshAgentDef def;
    def.angularSpeed = 90;
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3), def);
    agent.transform().SetEulerAngles(Vec3(0, 180, 0));  // facing -z
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, 3)));   // along +x: a 90 degree turn
    Frames(30);                                         // half a second: 45 degrees
    EXPECT_NEAR(agent.transform().eulerAngles().y, 135, 2);
    // The remaining 45 degrees need only half a second. The other half shows that the agent
    // settles at 90 instead of turning past it.
    Frames(60);
    EXPECT_NEAR(agent.transform().eulerAngles().y, 90, 1);
}

TEST_F(AgentTest, StopsAtItsStoppingDistance) {
    engine::NavMeshAgentDef def;
    def.stoppingDistance = 1.5f;
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3), def);
    ASSERT_TRUE(agent.SetDestination(Vec3(5, 0, 3)));
    Frames(60 * 5);
    // Coming within the stopping distance counts as arrival and ends the path, here at about x =
    // 3.5.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(Flat(Pos(agent), Vec3(5, 0, 3)), 1.5f, 0.02f);
}

TEST_F(AgentTest, OffTheMeshItReportsSoAndNeverMoves) {
    struct Case {
        const char* what;
        Vec3 at;
    };
    for (const Case c :
         {Case{"outside the house", Vec3(20, 0, 3)}, Case{"high above", Vec3(3, 4, 3)},
          Case{"inside the wall", Vec3(6, 0, 1)}}) {
        NavMeshAgent& agent = Spawn(c.at);
        EXPECT_FALSE(agent.isOnNavMesh()) << c.what;
        // The goal itself is on the mesh, so the refusal comes from where the agent stands.
        EXPECT_FALSE(agent.SetDestination(Vec3(2, 0, 2))) << c.what;
        EXPECT_FALSE(agent.hasPath()) << c.what;
        Frames(30);
        // Compared exactly: an agent off the mesh is not pulled towards it, not even slightly.
        EXPECT_EQ(Pos(agent), c.at) << c.what;
        EXPECT_FALSE(agent.isOnNavMesh()) << c.what;
    }
}

TEST_F(AgentTest, WithNoMeshAtAllNothingMovesAndNothingBreaks) {
    NavMesh::SetCurrent(nullptr);
    NavMeshAgent& agent = Spawn(Vec3(2, 0, 2));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination(Vec3(10, 0, 3)));
    EXPECT_FALSE(agent.Warp(Vec3(3, 0, 3)));
    Frames(10);
    EXPECT_EQ(Pos(agent), Vec3(2, 0, 2));
    // A mesh that appears later is found.
    NavMesh::SetCurrent(TwoRooms());
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(Vec3(10, 0, 3)));
}

TEST_F(AgentTest, DisablingHaltsItAndEnablingLetsItWalkOn) {
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vec3(11, 0, 3)));
    Frames(30);
    agent.SetEnabled(false);
    const Vec3 halted = Pos(agent);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Refused while disabled, so the earlier destination at x = 11 survives and is the one reached
    // at the end.
    EXPECT_FALSE(agent.SetDestination(Vec3(2, 0, 2)));
    Frames(60);
    EXPECT_EQ(Pos(agent), halted);
    EXPECT_EQ(glm::length(agent.velocity()), 0.0f);

    agent.SetEnabled(true);
    // Asked without a frame in between: enabling puts the agent back on the mesh at once, with a
    // path.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    Frames(60 * 6);
    EXPECT_LT(Flat(Pos(agent), Vec3(11, 0, 3)), 0.05f);
}

TEST_F(AgentTest, StopKeepsThePathAndResumeWalksOn) {
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vec3(11, 0, 3)));
    Frames(30);
    agent.Stop();
    EXPECT_TRUE(agent.isStopped());
    // Taken right after the stop, so the exact match below also rules out any gliding to a halt.
    const Vec3 halted = Pos(agent);
    Frames(60);
    EXPECT_EQ(Pos(agent), halted);
    EXPECT_TRUE(agent.hasPath());
    // A new destination while stopped is planned but not walked.
    ASSERT_TRUE(agent.SetDestination(Vec3(10, 0, 5)));
    Frames(30);
    EXPECT_EQ(Pos(agent), halted);
    agent.Resume();
    Frames(60 * 6);
    EXPECT_LT(Flat(Pos(agent), Vec3(10, 0, 5)), 0.05f);
}

TEST_F(AgentTest, WarpMovesOnlyOntoTheMeshAndDropsThePath) {
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vec3(11, 0, 3)));
    EXPECT_FALSE(agent.Warp(Vec3(30, 0, 3)));
    // A refused warp changes nothing: the agent keeps its place and its path.
    EXPECT_EQ(Flat(Pos(agent), Vec3(1, 0, 3)), 0.0f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(agent.Warp(Vec3(9, 0.5f, 2)));
    EXPECT_LT(Flat(Pos(agent), Vec3(9, 0, 2)), 1e-3f);
    EXPECT_NEAR(Pos(agent).y, 0, 0.15f) << "put on the floor";
    EXPECT_FALSE(agent.hasPath());
    Frames(10);
    EXPECT_LT(Flat(Pos(agent), Vec3(9, 0, 2)), 1e-3f);
}

TEST_F(AgentTest, MovedOffTheMeshByHandItStopsAndBackOnItGoesOn) {
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vec3(11, 0, 3)));
    Frames(10);
    agent.transform().SetPosition(Vec3(30, 0, 30));
    Frames(10);
    EXPECT_FALSE(agent.isOnNavMesh());
    // The agent leaves a position set by hand alone and does not drag the object back.
    EXPECT_EQ(Pos(agent), Vec3(30, 0, 30));
    agent.transform().SetPosition(Vec3(8, 0, 3));
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(AgentTest, PausedGameClockFreezesAgents) {
    NavMeshAgent& agent = Spawn(Vec3(1, 0, 3));
    ASSERT_TRUE(agent.SetDestination(Vec3(11, 0, 3)));
    Frames(10);
    engine::Time::SetTimeScale(0);
    const Vec3 frozen = Pos(agent);
    Frames(30);
    EXPECT_EQ(Pos(agent), frozen);
    // The time scale is static as well, so it is set back to 1 both for the walk below and for
    // later tests.
    engine::Time::SetTimeScale(1);
    Frames(10);
    EXPECT_GT(Pos(agent).x, frozen.x);
}

}  // namespace
