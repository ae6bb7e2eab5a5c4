// Transform hierarchy: world placement through parents, re-parenting that keeps the world or
// the local placement, activation that follows the new parent, and lookups among children.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/Probe.h"

namespace {

using coretest::Probe;
using ::testing::ElementsAre;

// Each axis is compared with a slack of 1e-4, because placements that went through rotations carry
// rounding errors that an exact comparison would trip over.
void ExpectNear(const engine::Vec3& a, const engine::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public support::EngineFixture {
  protected:
    std::vector<std::string> log;  // outlives the probes, which log until the engine goes
};

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    auto& house = engine::CreateGameObject("House");
    auto& room = engine::CreateGameObject("Room", &house.transform());
    auto& lamp = engine::CreateGameObject("Lamp", &room.transform());
    house.transform().SetPosition({10, 0, 0});
    house.transform().SetEulerAngles({0, 90, 0});  // +Z of the house points along world +X
    room.transform().SetLocalPosition({0, 0, 5});
    // The scale leaves the room's own position alone but stretches its children's offsets. The
    // lamp's (0, 1, 1) becomes (0, 2, 2), the house's turn makes that (2, 2, 0), and from the room
    // at (15, 0, 0) it lands on (17, 2, 0).
    room.transform().SetLocalScale(engine::Vec3(2));
    lamp.transform().SetLocalPosition({0, 1, 1});

    ExpectNear(room.transform().position(), {15, 0, 0});
    ExpectNear(lamp.transform().position(), {17, 2, 0});
    ExpectNear(lamp.transform().forward(), {1, 0, 0});
    ExpectNear(lamp.transform().lossyScale(), engine::Vec3(2));
    // The lamp's own world position must come back as its local origin, which undoes offset, turn
    // and scale together.
    ExpectNear(lamp.transform().InverseTransformPoint({17, 2, 0}), {0, 0, 0});

    // Moving the top moves everything below, cached or not.
    house.transform().SetPosition({0, 0, 0});
    ExpectNear(lamp.transform().position(), {7, 2, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacementAsAsked) {
    auto& a = engine::CreateGameObject("A");
    auto& b = engine::CreateGameObject("B");
    auto& item = engine::CreateGameObject("Item");
    a.transform().SetPosition({1, 2, 3});
    a.transform().SetEulerAngles({0, 45, 0});
    item.transform().SetPosition({5, 5, 5});

    // The item had no rotation, so its local one must now cancel the 45 degrees of A for the world
    // angles to stay zero.
    item.transform().SetParent(&a.transform());  // world placement stays
    ExpectNear(item.transform().position(), {5, 5, 5});
    ExpectNear(item.transform().eulerAngles(), {0, 0, 0});

    // Seen from A the offset (4, 3, 2) is turned back by 45 degrees, giving about (1.41, 3, 4.24).
    // That differs from (5, 5, 5), so the checks below can tell a kept local placement from a kept
    // world one.
    const engine::Vec3 local = item.transform().localPosition();
    item.transform().SetParent(&b.transform(), false);  // local placement stays
    ExpectNear(item.transform().localPosition(), local);
    ExpectNear(item.transform().position(), local);  // B sits at the origin

    item.transform().SetParent(nullptr);
    EXPECT_EQ(item.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().childCount(), 0);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesAndBack) {
    auto& shelf = engine::CreateGameObject("Shelf");
    shelf.SetActive(false);
    auto& book = engine::CreateGameObject("Book");
    book.AddComponent<Probe>(log, "book");
    // Drops what the probe logged while being added, so that the final match sees the two parent
    // changes alone.
    log.clear();
    book.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(book.activeInHierarchy());
    book.transform().SetParent(nullptr);
    EXPECT_TRUE(book.activeInHierarchy());
    EXPECT_THAT(log, ElementsAre("book.OnDisable", "book.OnEnable"));
}

TEST_F(TransformTest, ChildrenAreFoundByNameDirectOrDeep) {
    auto& root = engine::CreateGameObject("Level");
    auto& doors = engine::CreateGameObject("Doors", &root.transform());
    auto& door = engine::CreateGameObject("BedroomDoor", &doors.transform());
    // Switched off before the lookups, so each of them has to work on an inactive object.
    door.SetActive(false);
    EXPECT_EQ(root.transform().Find("BedroomDoor"), nullptr);                // not a direct child
    EXPECT_EQ(root.transform().FindDeep("BedroomDoor"), &door.transform());  // inactive too
    EXPECT_EQ(doors.transform().Find("BedroomDoor"), &door.transform());
    EXPECT_TRUE(door.transform().IsChildOf(root.transform()));
    EXPECT_FALSE(root.transform().IsChildOf(door.transform()));
    EXPECT_EQ(&door.transform().root(), &root.transform());
    EXPECT_EQ(door.transform().GetSiblingIndex(), 0);
    // The root has a single child, so index 3 is past the end and gives null.
    EXPECT_EQ(root.transform().GetChild(3), nullptr);
}

}  // namespace
