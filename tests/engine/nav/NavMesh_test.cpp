#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::NavMesh;
using engine::NavMeshBuildInput;
using engine::NavMeshPath;
using engine::NavPathStatus;
using engine::Vec3;

// An L-shaped single storey: the long arm x 0..12, z 0..4, the short arm x 8..12, z 4..12.
// Walls 0.2 m thick stand on the outline; a wall across the long arm at x = 5 has a doorway of
// `door` m.
NavMeshBuildInput LHouse(float door = 1.0f) {
    NavMeshBuildInput in;
    in.name = "LHouse";
    auto& g = in.geometry;
    g.AddBox(Vec3(6, -0.1f, 2), Vec3(12, 0.2f, 4));
    g.AddBox(Vec3(10, -0.1f, 8), Vec3(4, 0.2f, 8));
    auto wall = [&](Vec3 a, Vec3 b) {  // from a to b on the floor, 2.5 m high
        const Vec3 mid = (a + b) * 0.5f;
        const Vec3 size(std::max(std::abs(b.x - a.x), 0.2f), 2.5f,
                        std::max(std::abs(b.z - a.z), 0.2f));
        g.AddBox(mid + Vec3(0, 1.25f, 0), size);
    };
    wall({0, 0, 0}, {12, 0, 0});
    wall({0, 0, 0}, {0, 0, 4});
    wall({0, 0, 4}, {8, 0, 4});
    wall({8, 0, 4}, {8, 0, 12});
    wall({8, 0, 12}, {12, 0, 12});
    wall({12, 0, 0}, {12, 0, 12});
    const float a = 2 - door / 2, b = 2 + door / 2;
    wall({5, 0, 0}, {5, 0, a});
    wall({5, 0, b}, {5, 0, 4});
    return in;
}

bool InL(const Vec3& p) {
    const bool longArm = p.x > 0 && p.x < 12 && p.z > 0 && p.z < 4;
    const bool shortArm = p.x > 8 && p.x < 12 && p.z > 0 && p.z < 12;
    return longArm || shortArm;
}

class NavMeshTest : public ::testing::Test {
  protected:
    engine::Engine engine{engine::EngineConfig{}};
    std::vector<std::string> warnings;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::EventStream::SetObserver(
            [](const std::string& line, void* self) {
                if (line.find("\"warning\"") != std::string::npos)
                    static_cast<NavMeshTest*>(self)->warnings.push_back(line);
            },
            this);
    }
    void TearDown() override {
        engine::EventStream::SetObserver(nullptr, nullptr);
        engine::Log::SetEchoToStderr(true);
        NavMesh::SetCurrent(nullptr);
    }
};

TEST_F(NavMeshTest, PathAroundTheCornerOfAnLShapedHouseStaysInside) {
    const auto mesh = NavMesh::Bake(LHouse());
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->polygonCount(), 0);
    EXPECT_TRUE(warnings.empty());

    const Vec3 from(1, 0, 2), to(10, 0, 11);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "through the doorway and round the corner";
    EXPECT_NEAR(glm::length(path.corners.front() - from), 0, 0.2f);
    EXPECT_NEAR(glm::length(path.corners.back() - to), 0, 0.2f);
    EXPECT_GT(path.Length(), glm::length(to - from) + 0.5f);
    for (size_t i = 0; i < path.corners.size(); ++i) {
        EXPECT_TRUE(InL(path.corners[i])) << i;
        if (i > 0) {
            EXPECT_TRUE(InL((path.corners[i] + path.corners[i - 1]) * 0.5f)) << i;
        }
    }
    // The path passes the doorway in the wall at x = 5 (z 1.5 to 2.5), clear of its jambs by
    // about the agent's radius (the mesh's cells round it).
    bool throughDoor = false;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vec3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.x - 5) * (b.x - 5) > 0) continue;
        const float z = a.z + (b.z - a.z) * (5 - a.x) / (b.x - a.x);
        throughDoor = z > 1.5f + 0.2f && z < 2.5f - 0.2f;
    }
    EXPECT_TRUE(throughDoor);
}

TEST_F(NavMeshTest, ADoorwayTooNarrowForTheAgentLeavesOnlyAPartialPath) {
    const auto mesh = NavMesh::Bake(LHouse(0.5f));
    ASSERT_TRUE(mesh);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vec3(1, 0, 2), Vec3(10, 0, 11), path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 5.0f) << "ends on the near side of the wall";
}

TEST_F(NavMeshTest, ARaycastPassesTheDoorwayButNotTheWallOrTheCorner) {
    const auto mesh = NavMesh::Bake(LHouse());
    ASSERT_TRUE(mesh);
    const struct {
        Vec3 from, to;
        bool clear;
    } cases[] = {
        {{1, 0, 2}, {9, 0, 2}, true},     // straight through the doorway
        {{1, 0, 1}, {9, 0, 1}, false},    // into the wall beside it
        {{6, 0, 2}, {10, 0, 11}, false},  // across the inside corner of the L
        {{10, 0, 2}, {10, 0, 11}, true},  // down the short arm
    };
    for (const auto& c : cases)
        EXPECT_EQ(mesh->Raycast(c.from, c.to), c.clear)
            << "(" << c.from.x << "," << c.from.z << ") to (" << c.to.x << "," << c.to.z << ")";
    Vec3 lo, hi;
    ASSERT_TRUE(mesh->Bounds(lo, hi));
    EXPECT_NEAR(lo.x, 0, 0.5f);
    EXPECT_NEAR(lo.z, 0, 0.5f);
    EXPECT_NEAR(hi.x, 12, 0.5f);
    EXPECT_NEAR(hi.z, 12, 0.5f);
}

TEST_F(NavMeshTest, PlacementNeedsAPolygonUnderfootWithinTheVerticalTolerance) {
    const auto mesh = NavMesh::Bake(LHouse());
    ASSERT_TRUE(mesh);
    struct Case {
        const char* what;
        Vec3 at;
        bool placed;
    };
    const Case cases[] = {
        {"on the floor", Vec3(2, 0, 2), true},
        {"a little above the floor", Vec3(2, 0.6f, 2), true},
        {"too far above", Vec3(2, 1.6f, 2), false},
        {"below the floor", Vec3(2, -0.8f, 2), true},
        {"in the missing quarter", Vec3(3, 0, 8), false},
        {"outside the house", Vec3(-5, 0, 2), false},
        {"in a wall's footprint", Vec3(5, 0, 0.7f), false},
    };
    for (const Case& c : cases) {
        Vec3 placed;
        EXPECT_EQ(mesh->FindPlacement(c.at, 1.0f, 0.0f, placed), c.placed) << c.what;
        if (c.placed) {
            EXPECT_NEAR(placed.y, 0, 0.15f) << c.what;
        }
    }
    Vec3 nearest;
    EXPECT_TRUE(mesh->SamplePosition(Vec3(3, 0, 5), 2.0f, nearest));
    EXPECT_TRUE(InL(nearest));
    EXPECT_FALSE(mesh->SamplePosition(Vec3(3, 0, 9), 2.0f, nearest));
}

TEST_F(NavMeshTest, NothingWalkableIsOneWarningNamingTheMeshAndNoMesh) {
    struct Case {
        const char* what;
        NavMeshBuildInput input;
    };
    // Floors as single-sided quads, wound the wrong way round: every one faces down.
    NavMeshBuildInput reversed;
    reversed.name = "Reversed";
    auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        reversed.geometry.AddTriangle(a, b, c);
        reversed.geometry.AddTriangle(a, c, d);
    };
    quad({0, 0, 0}, {12, 0, 0}, {12, 0, 4}, {0, 0, 4});
    quad({8, 0, 4}, {12, 0, 4}, {12, 0, 12}, {8, 0, 12});
    NavMeshBuildInput empty;
    empty.name = "Empty";
    NavMeshBuildInput cramped = LHouse();
    cramped.name = "Cramped";
    cramped.agentRadius = 3.0f;  // wider than any room
    NavMeshBuildInput broken = LHouse();
    broken.name = "Broken";
    broken.geometry.indices.push_back(99999);
    broken.geometry.indices.push_back(0);
    broken.geometry.indices.push_back(1);
    for (const Case& c : {Case{"reversed winding", reversed}, Case{"no geometry", empty},
                          Case{"agent too wide", cramped}, Case{"bad index", broken}}) {
        warnings.clear();
        EXPECT_FALSE(NavMesh::Bake(c.input)) << c.what;
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find("'" + c.input.name + "'"), std::string::npos) << warnings[0];
    }
}

TEST_F(NavMeshTest, BakesFromTheStaticCollidersOfTheScene) {
    // The same house as colliders: floors and walls static, a moving crate left out.
    const NavMeshBuildInput house = LHouse();
    for (size_t t = 0; t < house.geometry.indices.size(); t += 36) {
        Vec3 lo(1e9f), hi(-1e9f);
        for (size_t k = t; k < t + 36; ++k) {
            lo = glm::min(lo, house.geometry.vertices[house.geometry.indices[k]]);
            hi = glm::max(hi, house.geometry.vertices[house.geometry.indices[k]]);
        }
        auto& o = engine::CreateGameObject("Part");
        o.transform().SetPosition((lo + hi) * 0.5f);
        engine::ColliderDef d = engine::colliders::Box(hi - lo);
        d.isStatic = true;
        o.AddComponent<engine::Collider>(d);
    }
    auto& crate = engine::CreateGameObject("Crate");
    crate.transform().SetPosition(Vec3(2, 0.5f, 2));
    crate.AddComponent<engine::Collider>(engine::colliders::Box(Vec3(1)));

    const auto mesh =
        NavMesh::Bake(NavMeshBuildInput::FromStaticColliders(engine.physics(), "Scene"));
    ASSERT_TRUE(mesh);
    Vec3 placed;
    EXPECT_TRUE(mesh->FindPlacement(Vec3(2, 0, 2), 0.5f, 0, placed)) << "the crate is no obstacle";
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vec3(1, 0, 2), Vec3(10, 0, 11), path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
}

// A row of eight rooms, 4 m x 4 m each, 32 m long: the mesh spans several tiles. Each wall
// across has a 1 m doorway, alternately near the north and the south wall; the doorway at
// x = 9.5 m lies on the edge between the first two tiles (9.6 m from the house's west face,
// -0.1 m), and is an area that can be shut.
NavMeshBuildInput RowOfRooms() {
    NavMeshBuildInput in;
    in.name = "RowOfRooms";
    auto& g = in.geometry;
    g.AddBox(Vec3(16, -0.1f, 2), Vec3(32, 0.2f, 4));
    g.AddBox(Vec3(16, 1.25f, 0), Vec3(32.2f, 2.5f, 0.2f));
    g.AddBox(Vec3(16, 1.25f, 4), Vec3(32.2f, 2.5f, 0.2f));
    for (int i = 0; i <= 8; ++i) {
        const float x = i == 2 ? 9.5f : 4.0f * static_cast<float>(i);
        if (i == 0 || i == 8) {
            g.AddBox(Vec3(x, 1.25f, 2), Vec3(0.2f, 2.5f, 4));
            continue;
        }
        const float door = i % 2 ? 0.5f : 3.5f;  // the doorway's middle, along z
        g.AddBox(Vec3(x, 1.25f, (door - 0.5f) / 2), Vec3(0.2f, 2.5f, door - 0.5f));
        g.AddBox(Vec3(x, 1.25f, (door + 0.5f + 4) / 2), Vec3(0.2f, 2.5f, 4 - door - 0.5f));
    }
    in.areas.push_back({Vec3(9.3f, -0.5f, 3.0f), Vec3(9.7f, 2.0f, 4.0f)});
    return in;
}

TEST_F(NavMeshTest, TilesBakedSideBySideMakeTheMeshBakedOneAfterTheOther) {
    NavMeshBuildInput in = RowOfRooms();
    in.threads = 1;
    const auto serial = NavMesh::Bake(in);
    ASSERT_TRUE(serial);
    for (int threads : {2, 3, 16, 0}) {
        in.threads = threads;
        const auto mesh = NavMesh::Bake(in);
        ASSERT_TRUE(mesh) << threads << " threads";
        EXPECT_EQ(mesh->Data(), serial->Data()) << threads << " threads";
        EXPECT_EQ(mesh->AreaPolygonCount(0), serial->AreaPolygonCount(0)) << threads;
    }
    EXPECT_TRUE(warnings.empty());

    // Through every doorway from end to end, across the tiles' edges; the doorway on an edge
    // shuts as one.
    const auto mesh = NavMesh::Bake(in);
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath(Vec3(1, 0, 2), Vec3(31, 0, 2), path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    EXPECT_GT(path.Length(), 30.0f);
    ASSERT_GT(mesh->AreaPolygonCount(0), 0);
    mesh->SetAreaShut(0, true);
    ASSERT_TRUE(mesh->CalculatePath(Vec3(1, 0, 2), Vec3(31, 0, 2), path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 9.5f);
}

}  // namespace
