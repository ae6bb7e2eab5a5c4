/*
 * Plans walks for a runner with a chaser on the map, and checks where the planned cells lead
 * rather than the exact path. Most maps are drawn as text, with a hash for wall and a dot for
 * floor; the last test cuts its map from a baked navigation mesh instead. A test gives Plan his
 * cell, hers, the goal and the pursuit's speeds, then looks at whether the goal is reached and
 * which cells the walk uses. A cell is one number, row times width plus column, so dividing by the
 * width gives the row and the remainder gives the column.
 */
#include "game/autoplay/ChaseMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace {

using game::ChaseMap;
using game::ChasePlan;
using game::Pursuit;

// A ring of corridor round a solid block: two ways from the west side to the east side, the
// north one short, the south one long.
const std::vector<std::string> kRing = {
    "###########", "#.........#", "#.#######.#", "#.#######.#", "#.#######.#",
    "#.#######.#", "#.#######.#", "#.........#", "###########",
};

// One corridor, no way round.
const std::vector<std::string> kCorridor = {
    "#############",
    "#...........#",
    "#############",
};

// A ring of corridor twice the size.
const std::vector<std::string> kBigRing = {
    "#####################", "#...................#", "#.#################.#",
    "#.#################.#", "#.#################.#", "#.#################.#",
    "#.#################.#", "#.#################.#", "#.#################.#",
    "#.#################.#", "#...................#", "#####################",
};

// A corridor with a dead-end pocket off its middle.
const std::vector<std::string> kPocket = {
    "###########", "#.........#", "#####.#####", "#####.#####", "#####.#####", "###########",
};

// Distances are measured along open floor, not through walls. With an empty plan Clearance returns
// 1e9 and would pass a lower limit, so the plan should be known to hold cells before it is asked.
struct Fixture {
    ChaseMap map;
    int Cell(int x, int z) const { return map.Cell(x, z); }
    // The nearest the walk comes to `her` in steps along the map.
    float Clearance(const ChasePlan& plan, int her) const {
        const auto fromHer = map.Distances(her);
        float nearest = 1e9f;
        for (int c : plan.cells) nearest = std::min(nearest, fromHer[static_cast<size_t>(c)]);
        return nearest;
    }
};

TEST(ChaseMapTest, WithNobodyChasingTheWayIsTheShortest) {
    const Fixture f{ChaseMap::FromText(kRing)};
    // A cell of -1 for her means that nobody is chasing.
    const ChasePlan plan = f.map.Plan(f.Cell(1, 4), -1, f.Cell(9, 4), Pursuit{});
    ASSERT_TRUE(plan.reachesGoal);
    EXPECT_EQ(plan.cells.back(), f.Cell(9, 4));
    EXPECT_EQ(plan.cells.size(), 14u) << "3 up, 8 across, 3 down, corners cut";
    // The way between opposite corners has to measure the same from either end.
    EXPECT_EQ(f.map.Distances(f.Cell(1, 1))[static_cast<size_t>(f.Cell(9, 7))],
              f.map.Distances(f.Cell(9, 7))[static_cast<size_t>(f.Cell(1, 1))]);
}

TEST(ChaseMapTest, WithHerOnTheShortWayHeGoesTheLongWayRound) {
    const Fixture f{ChaseMap::FromText(kRing)};
    // From the middle row he has 3 + 8 + 3 steps to the goal by either side. She stands on the
    // north row, so her place decides the way.
    const int her = f.Cell(3, 1);
    // The first two numbers are his speed and hers, here 6 against 2.
    const ChasePlan plan = f.map.Plan(f.Cell(1, 4), her, f.Cell(9, 4), Pursuit{6, 2, 1.5f, 0.5f});
    ASSERT_TRUE(plan.reachesGoal);
    EXPECT_EQ(plan.cells.back(), f.Cell(9, 4));
    for (int c : plan.cells) EXPECT_GT(c / f.map.width(), 1) << "never on the north side";
    EXPECT_GT(f.Clearance(plan, her), 3.0f);
}

TEST(ChaseMapTest, AChaserAsFastAsHimBlocksBothWaysAndHeKeepsHisDistance) {
    const Fixture f{ChaseMap::FromText(kRing)};
    // Counted square by square, she is 2 + 3 = 5 steps from the goal and he is 14. At equal speed
    // she can be there first whichever way he takes.
    const int me = f.Cell(1, 4), her = f.Cell(7, 1);
    const ChasePlan plan = f.map.Plan(me, her, f.Cell(9, 4), Pursuit{3, 3, 1.5f, 0.5f});
    EXPECT_FALSE(plan.reachesGoal);
    const auto fromHer = f.map.Distances(her);
    for (int c : plan.cells)
        EXPECT_GT(fromHer[static_cast<size_t>(c)], 3.0f) << "he never walks into her reach";
}

TEST(ChaseMapTest, InADeadEndWithHerBetweenHeWaitsAwayFromHer) {
    const Fixture f{ChaseMap::FromText(kCorridor)};
    const int me = f.Cell(4, 1), her = f.Cell(8, 1);
    const ChasePlan plan = f.map.Plan(me, her, f.Cell(11, 1), Pursuit{6, 3, 1.5f, 0.5f});
    EXPECT_FALSE(plan.reachesGoal);
    // He starts in column 4 with her in column 8 and the goal behind her. An empty plan passes as
    // well, since standing still is allowed here.
    for (int c : plan.cells) EXPECT_LE(c % f.map.width(), 4) << "no step towards her";
}

TEST(ChaseMapTest, CorneredHeStillRunsFromHer) {
    const Fixture f{ChaseMap::FromText(kCorridor)};
    const int me = f.Cell(6, 1), her = f.Cell(7, 1);
    const ChasePlan plan = f.map.Plan(me, her, f.Cell(11, 1), Pursuit{6, 3, 1.5f, 0.5f});
    EXPECT_FALSE(plan.reachesGoal);
    // Unlike the case before, standing still is not enough: she is one cell away and columns 1 to
    // 5 are free behind him.
    ASSERT_FALSE(plan.cells.empty());
    EXPECT_LT(plan.cells.back() % f.map.width(), 6);
}

TEST(ChaseMapTest, WithHerOnHisHeelsHeRunsIntoNoDeadEndButGoesRoundALoop) {
    const struct {
        const std::vector<std::string>* rows;
        int meX, meZ, herX, herZ, goalX, goalZ;
        float herSpeed;
        bool chasing, goes;
    } cases[] = {
        {&kPocket, 5, 1, 1, 1, 5, 4, 3, true, false},   // she would corner him in the pocket
        {&kPocket, 5, 1, 1, 1, 5, 4, 3, false, true},   // she is not after him: in and out
        {&kBigRing, 1, 6, 1, 1, 19, 5, 3, true, true},  // round the ring there is more room
    };
    for (const auto& c : cases) {
        const Fixture f{ChaseMap::FromText(*c.rows)};
        Pursuit p{6, c.herSpeed, 1.5f, 0.5f};
        p.chasing = c.chasing;
        const ChasePlan plan =
            f.map.Plan(f.Cell(c.meX, c.meZ), f.Cell(c.herX, c.herZ), f.Cell(c.goalX, c.goalZ), p);
        EXPECT_EQ(plan.reachesGoal, c.goes)
            << "goal (" << c.goalX << "," << c.goalZ << ") chasing " << c.chasing;
    }
}

TEST(ChaseMapTest, CorneredInADeadEndBedroomHeSlipsPastHerToTheDoor) {
    // She came in after him; he is in the far corner, she a step away, slower than him.
    const Fixture f{ChaseMap::FromText({
        "############",
        "#..........#",
        "#.##########",
        "#.#.########",
        "#....#######",
        "#....#######",
        "#..#.#######",
        "############",
    })};
    Pursuit p{6, 2.3f, 1.5f, 1.1f};
    p.chasing = true;
    p.dwell = 2.5f;
    // The way out leads through row 4 to the neck in column 1, right past her at column 3, row 5.
    const int her = f.Cell(3, 5);
    const ChasePlan plan = f.map.Plan(f.Cell(4, 6), her, f.Cell(10, 1), p);
    ASSERT_FALSE(plan.cells.empty()) << "standing in the corner, he is struck again and again";
    // Rows 1 and 2 are the corridor and the neck below it. The plan need not reach the goal, but
    // it must end beyond the room.
    EXPECT_LE(plan.cells.back() / f.map.width(), 2) << "he heads out past her, not deeper in";
}

TEST(ChaseMapTest, BadCellsPlanNothing) {
    const Fixture f{ChaseMap::FromText(kRing)};
    const struct {
        // In turn: a start off the map, a goal inside the solid block, and a start in the outer
        // wall.
        int me, goal;
    } cases[] = {{-1, f.Cell(1, 1)}, {f.Cell(1, 1), f.Cell(4, 4)}, {f.Cell(0, 0), f.Cell(1, 1)}};
    for (const auto& c : cases) {
        const ChasePlan plan = f.map.Plan(c.me, -1, c.goal, Pursuit{});
        EXPECT_FALSE(plan.reachesGoal);
        EXPECT_TRUE(plan.cells.empty());
    }
}

TEST(ChaseMapTest, TheCellsOfANavigationMeshFollowItsRoomsAndDoorway) {
    // Two 4 x 4 rooms side by side, a 1 m doorway between them at z 1..2.
    engine::NavMeshBuildInput in;
    auto& g = in.geometry;
    // The box is 0.2 high and centred at -0.1, so its top, the floor, lies at height 0; the walls
    // below stand on it.
    g.AddBox(engine::Vec3(4.5f, -0.1f, 2), engine::Vec3(9, 0.2f, 4));
    auto wall = [&](float x, float z, float sx, float sz) {
        g.AddBox(engine::Vec3(x, 1.25f, z), engine::Vec3(sx, 2.5f, sz));
    };
    wall(4.5f, -0.5f, 9, 1);  // north
    wall(4.5f, 4.5f, 9, 1);   // south
    wall(-0.5f, 2, 1, 4);     // west
    wall(9.5f, 2, 1, 4);      // east
    // The two pieces cover z 0 to 1 and z 2 to 4, which leaves the opening between them.
    wall(4.5f, 0.5f, 1, 1);   // the middle wall, open at z 1..2
    wall(4.5f, 3, 1, 2);
    const auto mesh = engine::NavMesh::Bake(in);
    ASSERT_TRUE(mesh);
    const ChaseMap map = ChaseMap::FromNavMesh(*mesh);
    const int west = map.CellAt(engine::Vec3(1.5f, 0, 2.5f));
    const int east = map.CellAt(engine::Vec3(7.5f, 0, 2.5f));
    const int door = map.CellAt(engine::Vec3(4.5f, 0, 1.5f));
    ASSERT_GE(west, 0);
    ASSERT_GE(east, 0);
    ASSERT_GE(door, 0);
    // The wall point may give a closed cell or a different open one. It fails only if it gives the
    // doorway's own cell and that cell is open.
    EXPECT_FALSE(map.open(map.CellAt(engine::Vec3(4.5f, 0, 3.5f))) &&
                 map.CellAt(engine::Vec3(4.5f, 0, 3.5f)) == door)
        << "the wall cell is not the doorway";
    const float walk = map.Distances(west)[static_cast<size_t>(east)];
    // The two points are 6 m apart in a straight line, but the wall blocks that line. Bending
    // through the middle of the doorway makes it about 6.3 m.
    EXPECT_GT(walk, 6.0f);
    EXPECT_LT(walk, 8.0f) << "through the doorway, not round the house";
    EXPECT_NEAR(map.Centre(door).x, 4.5f, 1e-3f);
}

}  // namespace
