/*
 * Casts rays through small scenes and checks which colliders are reported, in what order, and with
 * what point, normal and distance. The fixture lines boxes up along +x and the tests vary the
 * length, layer mask and trigger flag, or change the objects between two casts. The other tests
 * build their own scenes for triangle meshes, turned and scaled boxes, spheres and capsules.
 * Together they fix the contract callers rely on: hits sorted nearest first, each collider at most
 * once, changes visible without waiting for a physics step, and hits that go null once their
 * object is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/TriangleMesh.h"
#include "support/PhysicsScene.h"

namespace {

using engine::Collider;
using engine::RaycastHit;
using engine::Vec3;

// Reduces hits to object names in hit order, so one comparison checks both which objects were hit
// and how they were sorted. A hit whose object is gone shows as "?" instead of being dereferenced.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
    return out;
}

class RaycastTest : public ::testing::Test {
  protected:
    hh::test::PhysicsScene scene;
    void SetUp() override {
        // Made far to near, so that creation order is not the answer.
        scene.Box("Far", Vec3(8, 0, 0), Vec3(1)).gameObject().SetLayer(5);
        // The 1 m boxes have their near faces at x = 1.5, 4.5 and 7.5. Near keeps the default
        // layer 0, while Middle and Far get 3 and 5 so that masks can tell them apart.
        scene.Box("Middle", Vec3(5, 0, 0), Vec3(1)).gameObject().SetLayer(3);
        scene.Box("Near", Vec3(2, 0, 0), Vec3(1)).gameObject().SetTag("Wall");
        // A trigger across the ray from x = 3 to 4, reported only when the cast asks for triggers.
        // Aside is 3 m off the line and should not appear in any list.
        scene.Box("Volume", Vec3(3.5f, 0, 0), Vec3(1), true, true);
        scene.Box("Aside", Vec3(5, 3, 0), Vec3(1));
    }
    // Casts from the origin along +x with no physics step before it, so what SetUp has just made
    // must already be visible to queries.
    std::vector<RaycastHit> Cast(float distance, uint32_t mask = engine::kAllLayers,
                                 bool triggers = false) {
        return scene.physics().RaycastAll(Vec3(0), Vec3(1, 0, 0), distance, mask, triggers);
    }
};

TEST_F(RaycastTest, EveryHitNearestFirstWithPointNormalAndDistance) {
    const auto hits = Cast(30);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Near", "Middle", "Far"}));
    // The tag was set on the game object but is read through the collider, which has to pass the
    // question on.
    EXPECT_TRUE(hits[0].collider->CompareTag("Wall"));
    EXPECT_EQ(hits[1].collider->tag(), "Untagged");
    const float expected[] = {1.5f, 4.5f, 7.5f};
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 0.02f);
        EXPECT_NEAR(hits[i].point.x, expected[i], 0.02f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-3f);
        EXPECT_EQ(hits[i].collider.get(), hits[i].gameObject->GetComponent<Collider>());
    }
}

TEST_F(RaycastTest, LayerMaskDistanceAndTriggersFilter) {
    struct Case {
        const char* what;
        float distance;
        uint32_t mask;
        bool triggers;
        std::vector<std::string> names;
    };
    // The short ray of 4 m ends before Middle's face at 4.5. At 4.7 m it gets 0.2 m into that box,
    // and entering is enough to count, even though the ray never comes out. An empty mask matches
    // no layer, so nothing is hit.
    const Case cases[] = {
        {"layers 0 and 5", 30, (1u << 0) | (1u << 5), false, {"Near", "Far"}},
        {"layer 3 only", 30, 1u << 3, false, {"Middle"}},
        {"no layer", 30, 0, false, {}},
        {"short ray", 4, engine::kAllLayers, false, {"Near"}},
        {"ray ends inside a box", 4.7f, engine::kAllLayers, false, {"Near", "Middle"}},
        {"with triggers", 30, engine::kAllLayers, true, {"Near", "Volume", "Middle", "Far"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(Cast(c.distance, c.mask, c.triggers)), c.names) << c.what;
}

TEST_F(RaycastTest, LayerChangesAndDisabledCollidersAreSeenAtOnce) {
    engine::GameObject* near = engine::World::Current().Find("Near");
    near->SetLayer(7);
    // The mask holds every layer but 7, so Near drops out the moment its layer changes, with no
    // step in between.
    EXPECT_EQ(Names(Cast(30, ~(1u << 7))), (std::vector<std::string>{"Middle", "Far"}));
    near->GetComponent<Collider>()->SetEnabled(false);
    // This cast uses the full mask, so it is the disabled collider, not the layer, that hides
    // Near. The next one does the same for a whole deactivated object.
    EXPECT_EQ(Names(Cast(30)), (std::vector<std::string>{"Middle", "Far"}));
    engine::World::Current().Find("Middle")->SetActive(false);
    EXPECT_EQ(Names(Cast(30)), (std::vector<std::string>{"Far"}));
}

TEST_F(RaycastTest, AMovedObjectIsHitWhereItIsNowEvenBeforeTheNextStep) {
    Collider& crate = scene.Box("Crate", Vec3(0, 10, 0), Vec3(1), false);
    // The step lets physics take the crate in at y = 10 first. The move afterwards then tests that
    // a query picks up the current transform rather than the place known from the last step.
    scene.RunSteps(1);
    crate.transform().SetPosition(Vec3(1, 0, 0));  // in front of Near, this frame
    const auto hits = Cast(30);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), "Crate");
    // The crate's near face is at 1 - 0.5 = 0.5, a metre before Near's.
    EXPECT_NEAR(hits[0].distance, 0.5f, 0.02f);
}

// A zero direction, a zero length and a negative length each give an empty list. None of them is
// treated as an endless ray or as one cast backwards.
TEST_F(RaycastTest, DegenerateRaysHitNothing) {
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(0), Vec3(0), 30).empty());
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(0), Vec3(1, 0, 0), 0).empty());
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(0), Vec3(1, 0, 0), -5).empty());
    // A direction that is not unit is fine.
    EXPECT_EQ(scene.physics().RaycastAll(Vec3(0), Vec3(10, 0, 0), 30).size(), 3u);
}

TEST(RaycastMesh, EachMeshOnceAtItsNearestHitEvenAcrossSharedEdges) {
    hh::test::PhysicsScene scene;
    // A floor of two triangles sharing the diagonal the ray goes through, and a closed box made
    // of triangles that the ray goes in and out of.
    auto floor = std::make_shared<engine::TriangleMesh>();
    floor->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // Both triangles use vertices 0 and 2, so their common edge passes through the origin, exactly
    // where the vertical ray comes down. Each triangle may report a hit there, but the floor must
    // appear once.
    floor->indices = {0, 2, 1, 0, 3, 2};
    scene.Object("Floor", Vec3(0)).AddComponent<Collider>(engine::colliders::Mesh(floor));
    auto box = std::make_shared<engine::TriangleMesh>();
    box->AddBox(Vec3(0), Vec3(1));
    scene.Object("Crate", Vec3(0, 2, 0)).AddComponent<Collider>(engine::colliders::Mesh(box));

    const auto hits = scene.physics().RaycastAll(Vec3(0, 5, 0), Vec3(0, -1, 0), 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Crate", "Floor"}));
    // The crate's top is at 2 + 0.5 = 2.5, half way down from 5. The ray also leaves through the
    // bottom at 1.5, and that second crossing is not listed.
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 5.0f, 1e-3f);

    // From below the floor's back face is hit, and its normal faces the ray.
    const auto up = scene.physics().RaycastAll(Vec3(0, -1, 0), Vec3(0, 1, 0), 10);
    // Going up from y = -1, the floor is met after 1 m and the crate's underside after 2.5 m, so
    // the order is reversed.
    ASSERT_EQ(Names(up), (std::vector<std::string>{"Floor", "Crate"}));
    EXPECT_NEAR(up[0].normal.y, -1, 1e-3f);
}

TEST(RaycastMesh, RotatedAndScaledObjectsAreHitWhereTheyAre) {
    hh::test::PhysicsScene scene;
    Collider& plank = scene.Box("Plank", Vec3(0, 0, 5), Vec3(4, 1, 0.2f));
    plank.transform().SetEulerAngles(Vec3(0, 90, 0));  // now 4 m deep along z, 0.2 m across x
    plank.transform().SetLocalScale(Vec3(1, 1, 2));    // 0.4 m across x
    const auto hits = scene.physics().RaycastAll(Vec3(-3, 0, 5), Vec3(1, 0, 0), 10);
    ASSERT_EQ(hits.size(), 1u);
    // With half of 0.4 m on either side of x = 0, the near face is at -0.2, and 3 - 0.2 = 2.8.
    // Without the rotation the plank would be 4 m wide along x and be met after 1 m.
    EXPECT_NEAR(hits[0].distance, 2.8f, 0.02f);
    // Along z the turned plank covers 5 - 2 to 5 + 2, so a ray at 7.5 misses and one at 6.8 still
    // hits.
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(-3, 0, 7.5f), Vec3(1, 0, 0), 10).empty());
    EXPECT_EQ(scene.physics().RaycastAll(Vec3(-3, 0, 6.8f), Vec3(1, 0, 0), 10).size(), 1u);
}

TEST(RaycastMesh, AHitKeptAcrossFramesReadsNullOnceItsObjectIsDestroyed) {
    hh::test::PhysicsScene scene;
    scene.Box("Target", Vec3(2, 0, 0), Vec3(1));
    const auto hits = scene.physics().RaycastAll(Vec3(0), Vec3(1, 0, 0), 10);
    ASSERT_EQ(hits.size(), 1u);
    engine::Destroy(hits[0].gameObject.get());
    // Destruction takes effect at the end of the frame, so a frame has to run before the hit can
    // read null.
    scene.RunFrames(1);
    // The vector is const and untouched; the references in the hit empty themselves when the
    // object goes. Code that keeps hits across frames must therefore check them before use.
    EXPECT_FALSE(hits[0].collider);
    EXPECT_FALSE(hits[0].gameObject);
    EXPECT_TRUE(scene.physics().RaycastAll(Vec3(0), Vec3(1, 0, 0), 10).empty());
}

}  // namespace

namespace {

TEST(RaycastShapes, SpheresAndCapsulesAreHitOnTheirSurface) {
    hh::test::PhysicsScene scene;
    scene.Sphere("Ball", Vec3(0, 0, 5), 0.5f);
    scene.Object("Body", Vec3(3, 0, 0))
        .AddComponent<Collider>(engine::colliders::Capsule(0.3f, 1.8f, Vec3(0, 0.9f, 0)));
    struct Case {
        const char* what;
        Vec3 origin, direction;
        const char* name;
        float distance;
        Vec3 normal;
    };
    // The capsule stands at x = 3 and spans y 0 to 1.8. From the side that gives 3 - 0.3 = 2.7,
    // from above 5 - 1.8 = 3.2 and from below 2.0. A ray at y = 2 passes over it. A null name
    // marks a case that expects no hit, which includes a ray starting inside the sphere.
    const Case cases[] = {
        {"sphere head on", Vec3(0, 0, 0), Vec3(0, 0, 1), "Ball", 4.5f, Vec3(0, 0, -1)},
        {"capsule side", Vec3(0, 0.9f, 0), Vec3(1, 0, 0), "Body", 2.7f, Vec3(-1, 0, 0)},
        {"capsule top cap", Vec3(3, 5, 0), Vec3(0, -1, 0), "Body", 3.2f, Vec3(0, 1, 0)},
        {"capsule bottom cap", Vec3(3, -2, 0), Vec3(0, 1, 0), "Body", 2.0f, Vec3(0, -1, 0)},
        {"past the capsule", Vec3(0, 2.0f, 0), Vec3(1, 0, 0), nullptr, 0, Vec3(0)},
        {"from inside the sphere", Vec3(0, 0, 5), Vec3(0, 0, 1), nullptr, 0, Vec3(0)},
    };
    for (const Case& c : cases) {
        const auto hits = scene.physics().RaycastAll(c.origin, c.direction, 10);
        if (!c.name) {
            EXPECT_TRUE(hits.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(hits.size(), 1u) << c.what;
        EXPECT_EQ(hits[0].gameObject->name(), c.name) << c.what;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(glm::length(hits[0].normal - c.normal), 0, 1e-3f) << c.what;
    }
}

}  // namespace
