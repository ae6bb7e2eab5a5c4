// The NPC registry's closest-target search: range, sides, and that it writes nothing but the
// three targeting fields.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "kit/KitFixture.h"
#include "kit/npc/Npc.h"
#include "kit/npc/NpcRegistry.h"
#include "kit/player/PlayerBuilder.h"

namespace {

// Lines up NPCs of different sides and a player at set distances along +z and asks the registry
// for the closest target of one seeker at the origin. FindClosestTarget returns whether it found
// one and writes the result into the seeker, so tests look at both. Registration is explicit
// through Add, and the aim height is fixed at 0.7 so that an NPC target can be told from the
// player's 0.45.
class TestNpc : public kit::Npc {
  public:
    float AimHeight() const override { return 0.7f; }
};

class NpcRegistryTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The object's name matters: Find() looks for the registry by it, and finds nothing once
        // the object is renamed.
        registry = &engine::CreateGameObject("NPC Manager").AddComponent<kit::NpcRegistry>();
        playerObj = &engine::CreateGameObject("Player");
        kit::BuildPlayer(*playerObj);
        // The seeker is on side 2, which is hostile to the player; the test that needs a friendly
        // one switches it to 1.
        seeker = &MakeNpc("Seeker", {0, 0, 0}, 2);
    }
    TestNpc& MakeNpc(const std::string& name, engine::Vec3 at, int faction) {
        auto& o = engine::CreateGameObject(name);
        o.transform().SetPosition(at);
        auto& npc = o.AddComponent<TestNpc>();
        npc.factionNum = faction;
        registry->Add(npc);
        return npc;
    }
    bool Search(float range) {
        return registry->FindClosestTarget(seeker->gameObject(), *seeker,
                                           seeker->transform().position(), range,
                                           seeker->factionNum);
    }

    kit::NpcRegistry* registry = nullptr;
    engine::GameObject* playerObj = nullptr;
    TestNpc* seeker = nullptr;
};

TEST_F(NpcRegistryTest, FindsTheRegistryByItsObjectName) {
    EXPECT_EQ(kit::NpcRegistry::Find(), registry);
    registry->gameObject().SetName("Something Else");
    EXPECT_EQ(kit::NpcRegistry::Find(), nullptr);
}

TEST_F(NpcRegistryTest, AddingTwiceRegistersOnce) {
    registry->Add(*seeker);
    EXPECT_EQ(registry->Npcs.size(), 1u);
}

TEST_F(NpcRegistryTest, PicksThePlayerForAHostileSideWithinRange) {
    playerObj->transform().SetPosition({0, 0, 10});
    // At 10 m, ranges of 9.5 and 10.5 fall on either side of the player. The first search also
    // shows that a miss sets no target.
    EXPECT_FALSE(Search(9.5f));
    EXPECT_EQ(seeker->target.get(), nullptr);
    ASSERT_TRUE(Search(10.5f));
    EXPECT_EQ(seeker->target.get(), playerObj);
    EXPECT_EQ(seeker->TargetAIComponent.get(), nullptr);
    EXPECT_FLOAT_EQ(seeker->targetEyeHeight, 1.8f * 0.25f);  // the chest
}

TEST_F(NpcRegistryTest, AFriendlySideLeavesThePlayerAloneUntilAttacked) {
    seeker->factionNum = 1;
    playerObj->transform().SetPosition({0, 0, 3});
    EXPECT_FALSE(Search(30));
    // The flag overrides the side: nothing else changes between the two searches.
    seeker->playerAttacked = true;
    ASSERT_TRUE(Search(30));
    EXPECT_EQ(seeker->target.get(), playerObj);
}

TEST_F(NpcRegistryTest, PicksTheNearestEnemyAndSkipsFriendsAndTheAbsent) {
    playerObj->transform().SetPosition({0, 0, 20});
    MakeNpc("Friend", {0, 0, 1}, 2);  // same side: never a target
    auto& off = MakeNpc("Disabled", {0, 0, 2}, 1);
    off.SetEnabled(false);
    auto& hidden = MakeNpc("Inactive", {0, 0, 3}, 1);
    hidden.gameObject().SetActive(false);
    auto& gone = MakeNpc("Destroyed", {0, 0, 4}, 1);
    engine::Destroy(gone.gameObject());
    RunFrames(1);
    // The farther enemy is registered first, so distance and not order has to decide. Everyone at
    // 1 to 4 m is nearer but ruled out.
    auto& far = MakeNpc("Far", {0, 0, 8}, 3);
    auto& near = MakeNpc("Near", {0, 0, 6}, 1);

    ASSERT_TRUE(Search(30));
    EXPECT_EQ(seeker->target.get(), &near.gameObject());
    EXPECT_EQ(seeker->TargetAIComponent.get(), &near);
    EXPECT_FLOAT_EQ(seeker->targetEyeHeight, 0.7f);

    // Out of reach of everyone but the farther enemy.
    near.transform().SetPosition({0, 0, 50});
    // With 9 m of range, the enemy at 8 m is left; the player stands at 20.
    ASSERT_TRUE(Search(9));
    EXPECT_EQ(seeker->target.get(), &far.gameObject());
    // Seven were added, the seeker among them. Disabled and inactive NPCs stay registered and are
    // merely passed over.
    EXPECT_EQ(registry->Npcs.size(), 6u);  // the destroyed one was pruned
}

TEST_F(NpcRegistryTest, ThePlayerWinsWhenNearer) {
    playerObj->transform().SetPosition({0, 0, 2});
    MakeNpc("Enemy", {0, 0, 3}, 1);
    ASSERT_TRUE(Search(30));
    EXPECT_EQ(seeker->target.get(), playerObj);
    EXPECT_EQ(seeker->TargetAIComponent.get(), nullptr);
}

TEST_F(NpcRegistryTest, AnInactivePlayerIsNoTarget) {
    playerObj->transform().SetPosition({0, 0, 2});
    playerObj->SetActive(false);
    EXPECT_FALSE(Search(30));
}

TEST_F(NpcRegistryTest, WritesOnlyTheTargetingFields) {
    auto& enemy = MakeNpc("Enemy", {0, 0, 3}, 1);
    playerObj->transform().SetPosition({0, 0, 100});
    seeker->damaged = true;
    seeker->playerAttacked = false;
    seeker->attackedTime = 12.5f;
    ASSERT_TRUE(Search(30));
    EXPECT_EQ(seeker->target.get(), &enemy.gameObject());
    EXPECT_TRUE(seeker->damaged);
    EXPECT_FALSE(seeker->playerAttacked);
    EXPECT_FLOAT_EQ(seeker->attackedTime, 12.5f);
    EXPECT_EQ(seeker->factionNum, 2);
    // A failed search keeps what the NPC had in mind.
    enemy.transform().SetPosition({0, 0, 90});
    // A caller must go by the returned value: after a miss the target still holds the enemy from
    // the search before, here 90 m away.
    EXPECT_FALSE(Search(30));
    EXPECT_EQ(seeker->target.get(), &enemy.gameObject());
}

}  // namespace
