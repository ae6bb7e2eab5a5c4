// The NPC's attack: it hurts only what stands in front of it within reach, keeps its own pace,
// and does nothing while switched off. The damage component turns an NPC on whoever hurt it.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "kit/KitFixture.h"
#include "kit/npc/Npc.h"
#include "kit/npc/NpcAttack.h"
#include "kit/npc/NpcDamage.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"

namespace {

// Puts an NPC with an adjustable reach at the origin, moves a player or a second NPC about in
// front of it, and checks what Fire() returns against the hit points that are lost. A hit takes 34
// of 100. Shots are spaced in game time, so tests that expect another hit let the interval pass
// first. The last tests call NpcDamage directly, to see whom the hurt NPC turns on and when its
// death is reported.
class ReachNpc : public kit::Npc {
  public:
    float reach = 15;
    float AttackReach() const override { return reach; }
};

class NpcAttackTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        MakeFloor();
        player = MakePlayer().GetComponent<kit::Player>();
        auto& g = engine::CreateGameObject("GrudgeGirl");
        npc = &g.AddComponent<ReachNpc>();
        attack = &g.AddComponent<kit::NpcAttack>();
        // The NPC stands at the origin facing +z.
        RunFrames(1);
    }
    void PlacePlayer(engine::Vec3 at) { player->transform().SetPosition(at); }
    // The extra 0.05 s keeps a sum of whole frames from ending just short of the interval.
    void NextAllowedFire() { RunSeconds(attack->fireInterval + 0.05); }

    kit::Player* player = nullptr;
    ReachNpc* npc = nullptr;
    kit::NpcAttack* attack = nullptr;
};

TEST_F(NpcAttackTest, HurtsOnlyInReachAndInFront) {
    struct Case {
        const char* what;
        engine::Vec3 at;
        bool hurts;
    };
    // The cases bracket the limits without fixing them. {5, 0, 5} is only about 7.1 m away, well
    // within 15, so its angle alone spares the player.
    const Case cases[] = {
        {"straight ahead, near", {0, 0, 2}, true},
        {"straight ahead, at the edge of reach", {0, 0, 14.9f}, true},
        {"beyond reach", {0, 0, 15.5f}, false},
        {"slightly off the facing", {1, 0, 5}, true},  // about 11 degrees
        {"well to the side", {5, 0, 5}, false},        // 45 degrees
        {"behind", {0, 0, -2}, false},
        {"above, still in front", {0, 1.5f, 3}, true},  // height does not turn the facing
    };
    for (const Case& c : cases) {
        player->Revive();
        // Frames run here, so the player is placed afterwards; otherwise the raised case could
        // have dropped before the shot.
        NextAllowedFire();
        PlacePlayer(c.at);
        const bool hurt = attack->Fire();
        EXPECT_EQ(hurt, c.hurts) << c.what;
        EXPECT_FLOAT_EQ(player->hitPoints, c.hurts ? 66 : 100) << c.what;
    }
}

TEST_F(NpcAttackTest, AWallBetweenThemStopsTheHit) {
    PlacePlayer({0, 0, 4});
    auto& wall = MakeBox("Wall", {0, 1.5f, 2}, {4, 3, 0.2f});
    EXPECT_FALSE(attack->Fire());
    EXPECT_EQ(player->hitPoints, 100);
    engine::Destroy(wall);
    NextAllowedFire();
    PlacePlayer({0, 0, 4});
    EXPECT_TRUE(attack->Fire());
}

TEST_F(NpcAttackTest, TheNpcsReachIsTheDefaultAndAnOwnRangeOverridesIt) {
    PlacePlayer({0, 0, 8});
    // At 8 m the player is beyond the NPC's 5 but within the component's own 10, so the second
    // shot can hit only if range takes precedence.
    npc->reach = 5;
    EXPECT_FALSE(attack->Fire());
    NextAllowedFire();
    attack->range = 10;
    EXPECT_TRUE(attack->Fire());
}

TEST_F(NpcAttackTest, KeepsItsOwnPace) {
    PlacePlayer({0, 0, 3});
    EXPECT_TRUE(attack->Fire());
    EXPECT_FALSE(attack->Fire());  // same instant
    RunSeconds(attack->fireInterval * 0.5);
    EXPECT_FALSE(attack->Fire());
    EXPECT_FLOAT_EQ(player->hitPoints, 66);
    // Together with the first half this is one interval plus 0.05 s since the hit. The two refused
    // calls in between have not restarted the wait.
    RunSeconds(attack->fireInterval * 0.5 + 0.05);
    EXPECT_TRUE(attack->Fire());
    EXPECT_FLOAT_EQ(player->hitPoints, 32);
}

TEST_F(NpcAttackTest, DoesNothingWhileDisabledAndWorksAgainAfter) {
    PlacePlayer({0, 0, 3});
    attack->SetEnabled(false);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(attack->Fire());
        // Waiting between calls rules out pace as the reason for the refusals, and leaves the
        // first shot after enabling free to hit at once.
        NextAllowedFire();
    }
    EXPECT_EQ(player->hitPoints, 100);
    attack->SetEnabled(true);
    EXPECT_TRUE(attack->Fire());
    EXPECT_FLOAT_EQ(player->hitPoints, 66);
}

TEST_F(NpcAttackTest, SparesAnInvulnerablePlayer) {
    PlacePlayer({0, 0, 3});
    player->invulnerable = true;
    // The result tells whether damage was taken, not whether the aim was good.
    EXPECT_FALSE(attack->Fire());
    EXPECT_EQ(player->hitPoints, 100);
}

TEST_F(NpcAttackTest, ThreeHitsEndTheLevelOnce) {
    PlacePlayer({0, 0, 3});
    // 100, 66, 32, then dead: the three shots after that meet a body and add neither a hit nor a
    // death.
    for (int i = 0; i < 6; ++i) {
        attack->Fire();
        NextAllowedFire();
    }
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(attack->hits(), 3);
    EXPECT_EQ(deaths, 1);
}

TEST_F(NpcAttackTest, TurnsOnAnotherNpcItIsAfter) {
    auto& o = engine::CreateGameObject("Other");
    o.transform().SetPosition({0, 0, 4});
    auto& other = o.AddComponent<ReachNpc>();
    auto& damage = o.AddComponent<kit::NpcDamage>();
    npc->target = &o;
    npc->TargetAIComponent = &other;
    // atan(0.8/6) is under 8 degrees, so the player qualifies by both angle and distance and is
    // spared only because the target is someone else.
    PlacePlayer({0.8f, 0, 6});  // in front too, but not what the NPC is after
    RunSeconds(0.5);
    EXPECT_TRUE(attack->Fire());
    EXPECT_EQ(player->hitPoints, 100);
    EXPECT_FLOAT_EQ(damage.hitPoints, 66);
    EXPECT_TRUE(other.damaged);
    EXPECT_EQ(other.target.get(), &npc->gameObject());
    EXPECT_EQ(other.TargetAIComponent.get(), npc);
    EXPECT_FALSE(other.playerAttacked);
}

class NpcDamageTest : public kittest::KitFixture {};

TEST_F(NpcDamageTest, ThePlayerHurtingAnNpcTurnsItOnThePlayer) {
    auto& p = MakePlayer();
    auto& o = engine::CreateGameObject("Npc");
    auto& npc = o.AddComponent<ReachNpc>();
    auto& damage = o.AddComponent<kit::NpcDamage>();
    // Two seconds pass first so that attackedTime can be told from zero.
    RunSeconds(2);
    damage.ApplyDamage(10, &p);
    EXPECT_TRUE(npc.damaged);
    EXPECT_TRUE(npc.playerAttacked);
    EXPECT_EQ(npc.target.get(), &p);
    EXPECT_EQ(npc.TargetAIComponent.get(), nullptr);
    EXPECT_FLOAT_EQ(npc.targetEyeHeight, 1.8f * 0.25f);
    EXPECT_NEAR(npc.attackedTime, 2.0f, 0.02f);
    EXPECT_FLOAT_EQ(damage.hitPoints, 90);
}

TEST_F(NpcDamageTest, RunsOutOfHitPointsOnceUnlessInvulnerable) {
    auto& o = engine::CreateGameObject("Npc");
    o.AddComponent<ReachNpc>();
    auto& damage = o.AddComponent<kit::NpcDamage>();
    int died = 0;
    damage.onDeath.Add([&] { ++died; });
    damage.invulnerable = true;
    damage.ApplyDamage(500, nullptr);
    EXPECT_EQ(died, 0);
    damage.invulnerable = false;
    damage.ApplyDamage(60, nullptr);
    // 100 - 60 - 60 falls below zero, so this second blow kills; the third must not report again.
    damage.ApplyDamage(60, nullptr);
    damage.ApplyDamage(60, nullptr);
    EXPECT_EQ(died, 1);
    EXPECT_TRUE(damage.isDead());
}

}  // namespace
