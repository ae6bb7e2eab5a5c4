/*
 * Drives a character mover through small scenes and checks where it ends up: falling, sliding
 * along walls, climbing steps, descending stairs, standing on slopes and staying inside a closed
 * room. These tests place boxes or a triangle mesh, call SimpleMove with a velocity and a time
 * step or Move with a displacement, and read the feet position from the transform. The expected
 * positions assume a capsule of radius 0.3 m and height 1.8 m. Later tests call the physics
 * scene's capsule cast directly and compare it with distances worked out by hand, then feed NaN to
 * moves, transforms and rays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Random.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/TriangleMesh.h"
#include "support/PhysicsScene.h"

namespace {

using engine::CharacterMover;
using engine::Collider;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

class MoverTest : public ::testing::Test {
  protected:
    hh::test::PhysicsScene scene;
    // Boxes are given by centre and full size, so a 1 m thick floor centred at -0.5 has its top at
    // y = 0.
    void SetUp() override { scene.Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40)); }
    // The transform sits at the feet, so the spawn point is where the soles are, not the capsule's
    // middle.
    CharacterMover& Spawn(const Vec3& feet) {
        return scene.Object("Player", feet).AddComponent<CharacterMover>();
    }
    Vec3 Feet(const CharacterMover& m) const { return m.transform().position(); }
    // Walks for `seconds` at `velocity` in 60 fps frames.
    void Walk(CharacterMover& m, const Vec3& velocity, float seconds, float dt = kFrame) {
        // Adding dt up in float can give one step more than seconds / dt, so the distance checks
        // after a walk leave a margin.
        for (float t = 0; t < seconds; t += dt) m.SimpleMove(velocity, dt);
    }
};

TEST_F(MoverTest, FallsUnderGravityAndStandsOnTheFloor) {
    CharacterMover& m = Spawn(Vec3(0, 2, 0));
    // At about 9.8 m/s² a 2 m fall takes some 0.64 s, so the mover is still in the air after 0.3 s
    // and has landed well before 1.8 s.
    Walk(m, Vec3(0), 0.3f);
    EXPECT_FALSE(m.isGrounded());
    EXPECT_LT(Feet(m).y, 2.0f);
    Walk(m, Vec3(0), 1.5f);
    EXPECT_TRUE(m.isGrounded());
    EXPECT_GE(Feet(m).y, 0.0f);
    // The mover comes to rest with up to a few centimetres between feet and floor, so its height
    // is checked as a range instead of exactly 0.
    EXPECT_LE(Feet(m).y, 0.03f);
    EXPECT_TRUE(m.collisionFlags() & engine::kCollidedBelow);
    // Standing must clear the falling speed. If it kept growing on the ground, stepping off an
    // edge later would start with a violent drop.
    EXPECT_NEAR(m.verticalSpeed(), 0, 1e-4f);
}

TEST_F(MoverTest, SlidesAlongAWallItWalksInto) {
    scene.Box("Wall", Vec3(0, 1.5f, 2), Vec3(20, 3, 0.2f));
    CharacterMover& m = Spawn(Vec3(0, 0.02f, 0));
    Walk(m, Vec3(2, 0, 2), 2.0f);  // diagonally into the wall at z = 1.9
    // The feet stop one capsule radius short of the wall's near face, at 1.9 - 0.3 = 1.6, give or
    // take 1 cm. Without the wall they would reach z = 4.
    EXPECT_LE(Feet(m).z, 1.9f - 0.3f + 0.01f);
    EXPECT_GT(Feet(m).z, 1.4f);
    // 2 m/s along x for 2 s is 4 m, so more than 3.5 means the wall took almost nothing from the
    // sideways part.
    EXPECT_GT(Feet(m).x, 3.5f) << "the part along the wall is kept";
    EXPECT_NEAR(Feet(m).y, 0.02f, 0.02f) << "a wall neither lifts nor sinks it";
}

// The highest step that can be climbed lies between 0.3 m and 0.45 m. The step's front face is at
// z = 2 and its top at the case's height; 120 frames at 2 m/s would carry an unhindered mover 4 m,
// so a climber ends up on top and a blocked one stops at 2 - 0.3 = 1.7.
TEST(Mover, ClimbsSmallStepsButNotLedges) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.3f, true}, Case{0.45f, false},
                         Case{1.0f, false}}) {
        // A new scene for each height keeps the step of one case out of the next.
        hh::test::PhysicsScene local;
        local.Box("Floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        local.Box("Step", Vec3(0, c.height / 2, 3), Vec3(4, c.height, 2));
        auto& m = local.Object("Player", Vec3(0, 0.02f, 0)).AddComponent<CharacterMover>();
        for (int i = 0; i < 120; ++i) m.SimpleMove(Vec3(0, 0, 2), kFrame);
        const Vec3 feet = m.transform().position();
        if (c.climbs) {
            EXPECT_NEAR(feet.y, c.height + 0.02f, 0.03f) << c.height;
            EXPECT_GT(feet.z, 2.5f) << c.height;
            EXPECT_TRUE(m.isGrounded()) << c.height;
        } else {
            EXPECT_NEAR(feet.y, 0.02f, 0.03f) << c.height;
            EXPECT_LT(feet.z, 2.0f - 0.3f + 0.01f) << c.height;
        }
    }
}

TEST_F(MoverTest, WalksDownStairsWithoutLeavingTheGround) {
    for (int i = 0; i < 5; ++i) {
        // The tops run 1.0, 0.8, 0.6, 0.4, 0.2 and the stairs are 0.5 m deep, so the last one ends
        // at z = 3.25 and leaves a final 0.2 m drop to the floor.
        const float top = 1.0f - 0.2f * i;
        scene.Box("Stair" + std::to_string(i), Vec3(0, top / 2, 1.0f + 0.5f * i),
                  Vec3(2, top, 0.5f));
    }
    CharacterMover& m = Spawn(Vec3(0, 1.02f, 1.0f));
    Walk(m, Vec3(0), 0.2f);
    ASSERT_TRUE(m.isGrounded());
    int airborneFrames = 0;
    for (int i = 0; i < 120; ++i) {  // 3 m: off the last stair onto the floor
        m.SimpleMove(Vec3(0, 0, 1.5f), kFrame);
        // One airborne frame is enough to fail: each 0.2 m drop has to be followed down within the
        // same move that leaves the edge.
        if (!m.isGrounded()) ++airborneFrames;
    }
    EXPECT_GT(Feet(m).z, 3.5f);
    EXPECT_NEAR(Feet(m).y, 0.02f, 0.03f);
    EXPECT_EQ(airborneFrames, 0);
}

// The steepest slope that can be stood on lies between 30 and 60 degrees. Gravity acts in every
// SimpleMove, even at zero velocity, so on the gentle ramp it must not creep downhill, while on
// the steep one it has to move the character.
TEST(Mover, StandsStillOnAWalkableSlopeAndSlidesOffASteepOne) {
    for (const float degrees : {30.0f, 60.0f}) {
        hh::test::PhysicsScene local;
        Collider& ramp = local.Box("Ramp", Vec3(0, 0, 0), Vec3(10, 1, 10));
        ramp.transform().SetEulerAngles(Vec3(degrees, 0, 0));
        // Drop it onto the middle of the ramp and let it settle.
        auto& m = local.Object("Player", Vec3(0, 3, 0)).AddComponent<CharacterMover>();
        for (int i = 0; i < 60; ++i) m.SimpleMove(Vec3(0), kFrame);
        // Drift is measured from here, after one second, so that the fall from 3 m is not counted
        // as sliding.
        const Vec3 settled = m.transform().position();
        for (int i = 0; i < 120; ++i) m.SimpleMove(Vec3(0), kFrame);
        const float drift = glm::length(m.transform().position() - settled);
        if (degrees < 45) {
            EXPECT_LT(drift, 0.01f) << degrees;
            EXPECT_TRUE(m.isGrounded()) << degrees;
        } else {
            EXPECT_GT(drift, 0.5f) << degrees;
        }
    }
}

// A closed room, walls as boxes or as a single-sided triangle mesh of zero thickness.
class ClosedRoom : public ::testing::TestWithParam<bool> {
  protected:
    hh::test::PhysicsScene scene;
    static constexpr float kHalf = 3.0f;  // interior half size, m

    void SetUp() override {
        if (GetParam()) {
            auto mesh = std::make_shared<engine::TriangleMesh>();
            const float h = kHalf, top = 3.0f;
            // Floor facing up, four walls facing in, a ceiling facing down.
            auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
                // The order of the corners decides which way a triangle faces: its normal is (b -
                // a) x (c - a). For the floor quad that points to +y. Swapping two corners would
                // turn the surface away from the room.
                mesh->AddTriangle(a, b, c);
                mesh->AddTriangle(a, c, d);
            };
            quad({-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h});
            quad({-h, top, -h}, {h, top, -h}, {h, top, h}, {-h, top, h});
            quad({-h, 0, -h}, {h, 0, -h}, {h, top, -h}, {-h, top, -h});
            quad({-h, 0, h}, {-h, top, h}, {h, top, h}, {h, 0, h});
            quad({-h, 0, -h}, {-h, top, -h}, {-h, top, h}, {-h, 0, h});
            quad({h, 0, -h}, {h, 0, h}, {h, top, h}, {h, top, -h});
            scene.Object("Room", Vec3(0)).AddComponent<Collider>(engine::colliders::Mesh(mesh));
        } else {
            // The inner faces match the mesh room: floor top at 0, ceiling underside at 3.5 - 0.5
            // = 3, and walls centred at 3.1 with half of 0.2 m taken off, so at 3. The 10 m
            // lengths overlap at the corners and leave no gaps.
            scene.Box("Floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
            scene.Box("Ceiling", Vec3(0, 3.5f, 0), Vec3(10, 1, 10));
            scene.Box("North", Vec3(0, 1.5f, kHalf + 0.1f), Vec3(10, 3, 0.2f));
            scene.Box("South", Vec3(0, 1.5f, -kHalf - 0.1f), Vec3(10, 3, 0.2f));
            scene.Box("East", Vec3(kHalf + 0.1f, 1.5f, 0), Vec3(0.2f, 3, 10));
            scene.Box("West", Vec3(-kHalf - 0.1f, 1.5f, 0), Vec3(0.2f, 3, 10));
        }
    }
    // True when the whole capsule is in the room, with 5 mm of slack. The feet may go no farther
    // than 3 - 0.3 + 0.005 = 2.705 m from the middle along x and z, and the head, 1.8 m above
    // them, no higher than 3.005.
    static bool Inside(const Vec3& feet) {
        const float limit = kHalf - 0.3f + 0.005f;
        return std::abs(feet.x) <= limit && std::abs(feet.z) <= limit && feet.y >= -0.005f &&
               feet.y + 1.8f <= 3.005f;
    }
};

TEST_P(ClosedRoom, NeverLeavesAtTenFramesASecondWhateverItIsAskedToDo) {
    auto& m = scene.Object("Player", Vec3(0, 0.02f, 0)).AddComponent<CharacterMover>();
    // A fixed seed repeats the same directions on each run, so the frame number in a failure can
    // be reproduced.
    engine::Random::Seed(7);
    for (int i = 0; i < 600; ++i) {
        // Running, sprinting and absurd speeds, into walls and corners, at 10 fps frames.
        const float speed = i % 3 == 0 ? 60.0f : (i % 3 == 1 ? 8.0f : 3.0f);
        // The upper bound is two pi, so the direction covers a full turn. At 60 m/s a 0.1 s frame
        // is a 6 m move, the whole width of the room, against walls 0.2 m thick or with no
        // thickness at all.
        const float angle = engine::Random::Range(0.0f, 6.2831853f);
        m.SimpleMove(Vec3(std::cos(angle), 0, std::sin(angle)) * speed, 0.1f);
        ASSERT_TRUE(Inside(m.transform().position())) << "frame " << i;
    }
    // Straight into each corner, far beyond it in one move.
    for (const Vec3 corner : {Vec3(1, 0, 1), Vec3(-1, 0, 1), Vec3(1, 0, -1), Vec3(-1, 0, -1)}) {
        // A displacement of 25 m along both axes at once, so two walls have to hold in the same
        // move.
        m.Move(corner * 25.0f);
        ASSERT_TRUE(Inside(m.transform().position()));
    }
    m.Move(Vec3(0, 30, 0));
    EXPECT_TRUE(Inside(m.transform().position()));
    m.Move(Vec3(0, -30, 0));
    EXPECT_TRUE(Inside(m.transform().position()));
}

TEST_P(ClosedRoom, PushedIntoAWallItComesOutOnTheInside) {
    // At x = 2.9 with radius 0.3 the capsule starts 0.2 m into the wall, while its axis is still
    // inside the room.
    auto& m = scene.Object("Player", Vec3(kHalf - 0.1f, 0.02f, 0)).AddComponent<CharacterMover>();
    // The move itself runs along z only, so any change in x comes from pushing the overlap out. In
    // the mesh room the surface has no thickness, and being pushed to the wrong side would put the
    // character outside.
    m.Move(Vec3(0, 0, 0.5f));
    EXPECT_TRUE(Inside(m.transform().position())) << m.transform().position().x;
}

// The name generator labels the two runs Boxes and Mesh in the test names, in place of plain
// indices.
INSTANTIATE_TEST_SUITE_P(Walls, ClosedRoom, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Mesh" : "Boxes"; });

TEST_F(MoverTest, PassesThroughWhatItIgnores) {
    Collider& girl = scene.Box("GrudgeGirl", Vec3(0, 1, 2), Vec3(1, 2, 1), false);
    CharacterMover& m = Spawn(Vec3(0, 0.02f, 0));
    // The box spans z 1.5 to 2.5, right across the path. While the pair is ignored the 4 m walk
    // ends near z = 4, beyond it.
    scene.physics().IgnoreCollision(m, girl);
    Walk(m, Vec3(0, 0, 2), 2.0f);
    EXPECT_GT(Feet(m).z, 3.5f);
    scene.physics().IgnoreCollision(m, girl, false);
    // Coming back with the pair restored, the mover should stop near 2.5 + 0.3 = 2.8. Still
    // ignored, it would return to about 0.
    Walk(m, Vec3(0, 0, -2), 2.0f);
    EXPECT_GT(Feet(m).z, 2.5f - 0.01f) << "blocked again";
}

TEST_F(MoverTest, IgnoresItsOwnChildrenAndTriggers) {
    CharacterMover& m = Spawn(Vec3(0, 0.02f, 0));
    auto& lean = engine::CreateGameObject("Lean", &m.transform());
    lean.transform().SetLocalPosition(Vec3(0, 1.5f, 0.3f));
    // The child's sphere overlaps the capsule and sticks out 0.3 m in front of it, so a mover that
    // collided with its own children would be stuck from the first step. The trigger box farther
    // on covers z 1 to 3 and must not block either.
    lean.AddComponent<Collider>(engine::colliders::Sphere(0.3f));
    scene.Box("Volume", Vec3(0, 1, 2), Vec3(2), true, true);
    Walk(m, Vec3(0, 0, 2), 2.0f);
    EXPECT_GT(Feet(m).z, 3.5f);
}

}  // namespace

namespace {

// Sweeps of a sphere (what a mover's end caps sweep when it rises or falls) are computed
// without Bullet; a capsule a hair taller goes through Bullet's convex cast. Both must agree
// with the geometry.
TEST(SphereSweep, MeetsFacesEdgesCornersSpheresAndCapsulesWhereTheGeometrySays) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 motion;
        float distance;  // negative: no hit
        Vec3 normal;
    };
    // The box faces the sweep at x = 2.5, so a 0.5 m sphere meets it after 2.0. Sweeping at y =
    // 0.8 passes 0.3 above the edge: sqrt(0.25 - 0.09) = 0.4, so contact comes at 2.1 with normal
    // (-0.4, 0.3) / 0.5. The corner leaves sqrt(0.25 - 0.18). Against the ball, 0.6 off centre
    // with radii summing to 1, it is 3 - 0.8 = 2.2. The capsule's upper cap is centred at y = 1.5,
    // giving sqrt(0.64 - 0.25).
    const Case cases[] = {
        {"box face", Vec3(0, 0, 0), Vec3(10, 0, 0), 2.0f, Vec3(-1, 0, 0)},
        {"box edge", Vec3(0, 0.8f, 0), Vec3(10, 0, 0), 2.1f, Vec3(-0.8f, 0.6f, 0)},
        {"box corner", Vec3(0, 0.8f, 0.8f), Vec3(10, 0, 0), 2.5f - std::sqrt(0.07f), Vec3(0)},
        {"over the box", Vec3(0, 1.1f, 0), Vec3(10, 0, 0), -1, Vec3(0)},
        {"short of the box", Vec3(0, 0, 0), Vec3(1.5f, 0, 0), -1, Vec3(0)},
        {"down onto the box", Vec3(3, 3, 0), Vec3(0, -10, 0), 2.0f, Vec3(0, 1, 0)},
        {"turned box", Vec3(0, 0, 8), Vec3(10, 0, 0), 3 - std::sqrt(0.5f) - 0.5f, Vec3(-1, 0, 0)},
        {"sphere", Vec3(0, 0, 4.6f), Vec3(10, 0, 0), 2.2f, Vec3(-0.8f, 0, 0.6f)},
        {"capsule cap", Vec3(0, 2.0f, -4), Vec3(10, 0, 0), 3 - std::sqrt(0.39f), Vec3(0)},
        {"capsule side", Vec3(0, 1.0f, -4), Vec3(10, 0, 0), 2.2f, Vec3(-1, 0, 0)},
    };
    for (const bool viaBullet : {false, true}) {
        hh::test::PhysicsScene scene;
        scene.Box("Box", Vec3(3, 0, 0), Vec3(1));
        scene.Box("Turned", Vec3(3, 0, 8), Vec3(1)).transform().SetEulerAngles(Vec3(0, 45, 0));
        scene.Sphere("Ball", Vec3(3, 0, 4), 0.5f, true);
        scene.Object("Body", Vec3(3, 0, -4))
            .AddComponent<Collider>(engine::colliders::Capsule(0.3f, 1.8f, Vec3(0, 0.9f, 0)));
        for (const Case& c : cases) {
            engine::CapsuleQuery q;
            q.center = c.from;
            q.radius = 0.5f;
            // A height of exactly twice the radius is a plain sphere; the extra 0.1 mm is enough
            // to take the other path without changing the expected distances noticeably.
            q.height = viaBullet ? 1.0001f : 1.0f;
            engine::ShapeCastHit hit;
            const bool met = scene.physics().CapsuleCast(q, c.motion, hit);
            const std::string what = std::string(c.what) + (viaBullet ? " (Bullet)" : "");
            if (c.distance < 0) {
                EXPECT_FALSE(met) << what;
                continue;
            }
            ASSERT_TRUE(met) << what;
            // Bullet rounds box edges by their 1 cm margin.
            EXPECT_NEAR(hit.distance, c.distance, viaBullet ? 0.015f : 2e-3f) << what;
            // A zero normal in the table means the direction is not checked, only the distance.
            if (c.normal != Vec3(0)) {
                EXPECT_NEAR(glm::length(hit.normal - glm::normalize(c.normal)), 0, 0.03f) << what;
            }
        }
    }
}

// An overlapping start counts as a hit at distance 0 only if the motion leads farther in. If
// moving out or along the face were also stopped, a shape that had sunk in slightly could neither
// back out nor slide.
TEST(SphereSweep, StartingInsideStopsOnlyWhenGoingDeeper) {
    hh::test::PhysicsScene scene;
    scene.Box("Box", Vec3(3, 0, 0), Vec3(1));
    engine::CapsuleQuery q;
    q.center = Vec3(2.2f, 0, 0);  // 0.2 m into the box's face
    q.radius = 0.5f;
    q.height = 1.0f;
    engine::ShapeCastHit hit;
    ASSERT_TRUE(scene.physics().CapsuleCast(q, Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_FALSE(scene.physics().CapsuleCast(q, Vec3(-1, 0, 0), hit));
    EXPECT_FALSE(scene.physics().CapsuleCast(q, Vec3(0, 0, 1), hit)) << "along the face";
}

}  // namespace

namespace {

TEST(PhysicsBadNumbers, NotANumberMovesNothingAndBreaksNothing) {
    hh::test::PhysicsScene scene;
    scene.Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Collider& crate = scene.Box("Crate", Vec3(3, 0.5f, 0), Vec3(1), false);
    auto& m = scene.Object("Player", Vec3(0, 0.02f, 0)).AddComponent<CharacterMover>();
    const float nan = std::nanf("");
    // One NaN component voids the whole move: the valid 1 m along z must not be applied either.
    m.Move(Vec3(nan, 0, 1));
    m.SimpleMove(Vec3(nan, 0, 0), 0.1f);
    m.SimpleMove(Vec3(1, 0, 0), nan);
    // A NaN position would fail here as well, because any comparison with NaN is false.
    EXPECT_LT(glm::length(m.transform().position() - Vec3(0, 0.02f, 0)), 1e-4f);

    crate.transform().SetPosition(Vec3(nan, 0, 0));
    // The steps give the bad position a chance to reach the physics side before the ray is cast.
    scene.RunSteps(2);
    // The ray starts within the player's own capsule, yet the crate is the single hit.
    const auto hits = scene.physics().RaycastAll(Vec3(0, 0.5f, 0), Vec3(1, 0, 0), 10);
    ASSERT_EQ(hits.size(), 1u) << "the crate stays where it last was";
    EXPECT_EQ(hits[0].gameObject->name(), "Crate");
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(nan, 0, 0), Vec3(1, 0, 0), 10).empty());
}

}  // namespace
