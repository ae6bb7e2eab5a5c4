/*
 * Runs a live NPC on a baked floor and checks what it sees, how it walks its route and how its
 * attack is timed. The fixture builds the floor and the player, then bakes the mesh; each test
 * adds its NPC afterwards, because an NPC needs a mesh under it to finish spawning. Some tests let
 * frames pass and read the state the NPC reached by itself. Others set its fields and call one
 * method by hand, so that a single rule can be seen apart from the rest. Simulated time runs at 60
 * frames a second.
 */
#include "game/characters/AI.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/shell/PlayerOptions.h"
#include "kit/npc/NpcAttack.h"
#include "kit/npc/NpcRegistry.h"
#include "kit/npc/WaypointGroup.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"
#include "kit/player/PlayerController.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using engine::Vec3;

// A flat 40 m floor with its navigation mesh, the player standing on it, and an NPC made as a
// level makes the ghost girl: agent, attack, AI with an animator on its model.
class AITest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::GameObject& floor = engine::CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.1f, 0});
        floor.transform().SetLocalScale({40, 0.2f, 40});
        engine::ColliderDef def = engine::colliders::Box(Vec3(1));
        // The mesh below is gathered from static colliders, so a floor without this flag would not
        // be part of it.
        def.isStatic = true;
        floor.AddComponent<engine::Collider>(def);
        engine::CreateGameObject("NPC Manager").AddComponent<kit::NpcRegistry>();
        player_ = &engine::CreateGameObject("Player");
        player_->transform().SetPosition({0, 0, 6});
        kit::BuildPlayer(*player_);
        Frames(2);
        auto input = engine::NavMeshBuildInput::FromStaticColliders(
            *engine::PhysicsWorld::instance(), "test floor");
        engine::NavMesh::SetCurrent(engine::NavMesh::Bake(input));
    }
    void TearDown() override {
        // The current mesh is global; left in place, it would lie under the next test's NPCs.
        engine::NavMesh::SetCurrent(nullptr);
        ShellTest::TearDown();
    }

    // The object is switched off before its components are added, so the AI does not wake until
    // its attack, animator and faction are in place. Pass false for active to set more fields
    // first and wake it later, or to call its methods without it ever running.
    AI& MakeNpc(const Vec3& at, int faction = 2, bool active = true) {
        engine::GameObject& npc = engine::CreateGameObject("Npc");
        npc.SetActive(false);
        npc.transform().SetPosition(at);
        auto controller = std::make_shared<engine::AnimatorController>("npc");
        controller->AddParameter("AnimState", engine::AnimatorParameterType::Int)
            .AddParameter("Attack", engine::AnimatorParameterType::Trigger)
            .AddState({"idle"});
        npc.AddComponent<engine::Animator>().SetController(controller);
        npc.AddComponent<engine::NavMeshAgent>();
        npc.AddComponent<kit::NpcAttack>();
        AI& ai = npc.AddComponent<AI>();
        ai.factionNum = faction;
        ai.standWatch = true;
        if (active) npc.SetActive(true);
        return ai;
    }
    int AnimState(AI& ai) {
        return ai.gameObject().GetComponent<engine::Animator>()->GetInteger("AnimState");
    }
    kit::PlayerController& Controller() { return *player_->GetComponent<kit::PlayerController>(); }
    int Logged(const std::string& text) {
        int n = 0;
        for (const auto& e : EventsOf("log"))
            if (Field(e, "msg").asString().find(text) != std::string::npos) ++n;
        return n;
    }

    engine::GameObject* player_ = nullptr;
};

TEST_F(AITest, PickNextWaypointWalksThereAndBack) {
    struct Case {
        int count;
        std::vector<int> expected;
    } cases[] = {{4, {1, 2, 3, 2, 1, 0, 1, 2}}, {2, {1, 0, 1, 0}}};
    // Index 2 is followed by 3 on the way out and by 1 on the way back, so the answer depends on a
    // remembered direction as well as on the index. That is why each case gets a new NPC and
    // route.
    for (const Case& c : cases) {
        AI& ai = MakeNpc({0, 0, 0}, 2, false);
        auto& route = engine::CreateGameObject("Route").AddComponent<kit::WaypointGroup>();
        for (int i = 0; i < c.count; ++i)
            route.wayPoints.push_back(
                &engine::CreateGameObject("wp" + std::to_string(i), &route.transform()));
        ai.patrolRoute = &route;
        int n = 0;
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // The answer is fed back as the next starting point, as on a real patrol.
            n = route.IndexOf(ai.PickNextWaypoint(n));
            got.push_back(n);
        }
        EXPECT_EQ(got, c.expected) << c.count << " waypoints";
    }
}

TEST_F(AITest, InitializeAnimIsAOneShotPair) {
    AI& ai = MakeNpc({0, 0, 0}, 2, false);
    ai.InitializeAnim();
    EXPECT_TRUE(ai.animInit);
    // The first call raises animInit and the second lowers it. The third must not begin the pair
    // again, which animInitialized records.
    ai.InitializeAnim();
    EXPECT_FALSE(ai.animInit);
    ai.InitializeAnim();
    EXPECT_FALSE(ai.animInit);
    EXPECT_TRUE(ai.animInitialized);
}

TEST_F(AITest, SetSpeedUnderAnAttackHoldKeepsTheAnimationState) {
    AI& ai = MakeNpc({0, 0, 0});
    Frames(30);
    ai.gameObject().GetComponent<engine::Animator>()->SetInteger("AnimState", 3);
    // An attack hold lasts until attackTime. While it lies ahead, a speed of 0 must leave the
    // attack pose 3 alone; once it has passed, the same call sets the idle state 0.
    ai.attackTime = engine::Time::time() + 2;
    ai.SetSpeed(0);
    EXPECT_EQ(AnimState(ai), 3);
    // The step interval has to be -1 under the hold too: the hold protects the animation state,
    // not the steps.
    EXPECT_EQ(ai.stepInterval, -1);
    ai.attackTime = engine::Time::time() - 0.1;
    ai.SetSpeed(0);
    EXPECT_EQ(AnimState(ai), 0);
}

TEST_F(AITest, SensesAreOffForOneSecondAfterTheSpawn) {
    AI& ai = MakeNpc({0, 0, 2});  // the player 4 m in front
    // Eight frames are about 0.13 s, just past the spawn and well inside the deaf and blind
    // second.
    Frames(8);                    // spawned after 0.1 s
    ASSERT_GT(ai.spawnTime, 0);
    // The target is given by hand, so a failure to see comes from the delay and not from a search
    // that has found nobody yet.
    ai.target = player_;
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    Seconds(1.0);
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.targetVisible);
}

TEST_F(AITest, AFriendlyNpcNeverSeeksThePlayerUntilAttacked) {
    // Alone with the player: NPCs of two sides would go for each other.
    AI& friendly = MakeNpc({0, 0, 2}, /*faction=*/1);
    // Three seconds outlast the one-second sense delay, so having no target is a matter of sides
    // and not of timing.
    Seconds(3);
    EXPECT_FALSE(friendly.target);
    friendly.playerAttacked = true;
    Seconds(1);
    EXPECT_EQ(friendly.target.get(), player_);
    EXPECT_TRUE(friendly.targetVisible);
}

TEST_F(AITest, ACalmNpcDoesNotSeeBehindItUnlessThePlayerSprints) {
    AI& ai = MakeNpc({0, 0, 2}, 2, false);
    // She is turned while still inactive, so there is no moment in which she faces the player and
    // notices him.
    ai.transform().SetRotation(engine::math::LookRotation({0, 0, -1}));  // facing away
    ai.gameObject().SetActive(true);
    Seconds(2);
    EXPECT_EQ(ai.target.get(), player_);  // the registry pointed her at the player...
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);  // ...who stands in her blind spot
    EXPECT_TRUE(ai.playerIsBehind);
    // No frame runs between the two looks, so the sprint flag is the one thing that changed.
    Controller().sprintActive = true;
    ai.CanSeeTarget();
    EXPECT_TRUE(ai.targetVisible);
    EXPECT_FALSE(ai.playerIsBehind);
}

TEST_F(AITest, ATargetBeyondTheRangeIsNeverVisible) {
    // The player stands at z 6, so the distance is 16 m against a range of 12.
    AI& ai = MakeNpc({0, 0, -10});
    ai.attackRange = 12;
    // MakeNpc has already woken her with the default range. Switching her off and on lets her
    // start again with the new one.
    ai.gameObject().SetActive(false);
    ai.gameObject().SetActive(true);
    Seconds(2);
    ai.target = player_;
    ai.CanSeeTarget();
    EXPECT_FALSE(ai.targetVisible);
    // Nothing stands between the two on this bare floor; being out of range alone leaves the sight
    // marked as blocked.
    EXPECT_TRUE(ai.sightBlocked);
}

TEST_F(AITest, OffTheMeshItSaysSoOnceAndNeverMoves) {
    // The floor reaches 20 m from the centre, so this point has no mesh anywhere near it.
    AI& ai = MakeNpc({100, 0, 100});
    Seconds(3);
    EXPECT_EQ(Logged("NPC can't find Navmesh:"), 1);
    EXPECT_EQ(ai.transform().position(), Vec3(100, 0, 100));
    // The spawn is never completed, so the time stays at zero however long the test runs.
    EXPECT_EQ(ai.spawnTime, 0);
}

TEST_F(AITest, OneAttackWindsUpHitsAndRecovers) {
    AI& ai = MakeNpc({0, 0, 5});  // the player 1 m in front
    ai.shootAngle = 30;
    ai.shootRange = 2;
    Seconds(1.2);
    auto* player = player_->GetComponent<kit::Player>();
    // The first pass in the scene's first second waits; then she turns, winds up and strikes.
    ASSERT_TRUE(engine::Time::timeSinceLevelLoad() < 3);
    double hitAt = -1;
    // Frames go one at a time so that the moment of the hit is known to within a frame, about
    // 0.017 s. The tolerance of 0.02 on attackTime below rests on that.
    for (int i = 0; i < 6 * 60 && hitAt < 0; ++i) {
        Frames(1);
        if (player->hitPoints < 100) hitAt = engine::Time::time();
    }
    ASSERT_GT(hitAt, 0) << "no hit within 6 s";
    EXPECT_FALSE(ai.attackFinished);
    // The hit sets the hold 2 s ahead, which keeps the attack pose 3 checked next.
    EXPECT_NEAR(ai.attackTime, hitAt + 2, 0.02);
    EXPECT_EQ(AnimState(ai), 3);
    // The recovery lasts delayShootTime plus 0 to 0.75 s; then the attack is over.
    bool recovered = false;
    // Seventy frames are about 1.17 s, the most the recovery may take. The lower limit of 0.33 s
    // below catches an attack that ends at once.
    for (int i = 0; i < 70 && !recovered; ++i) {
        Frames(1);
        recovered = ai.attackFinished;
    }
    EXPECT_TRUE(recovered);
    EXPECT_GE(engine::Time::time() - hitAt, 0.33);
}

TEST_F(AITest, DebugMarkersShowTheSightLineWhenAsked) {
    AI& ai = MakeNpc({0, 0, 2});
    Seconds(2);
    EXPECT_EQ(engine::World::Current().Find("Gizmo3", true), nullptr);  // off by default
    ai.drawDebugGizmos = true;
    Frames(1);
    engine::GameObject* line = engine::World::Current().Find("Gizmo3");
    ASSERT_NE(line, nullptr);
    const auto* r = line->GetComponent<engine::MeshRenderer>();
    const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    // The colour is compared with her own sightBlocked, so the test holds whichever way the sight
    // line turns out.
    EXPECT_EQ(r->material.color, ai.sightBlocked ? red : green);
    ai.drawDebugGizmos = false;
    Frames(2);
    EXPECT_EQ(engine::World::Current().Find("Gizmo3", true), nullptr);
}

TEST_F(AITest, HerScreamRumblesOnlyWithHapticsOn) {
    for (const bool haptics : {false, true}) {
        SCOPED_TRACE(haptics ? "haptics on" : "haptics off");
        PlayerOptions::SetHaptics(haptics);
        // Events from the first round are still in the list, so each round counts from here.
        const size_t before = EventsOf("rumble").size();
        AI& ai = MakeNpc({0, 0, 2}, 2, false);
        // A tenth of a second of silence is enough, since the rumble goes with the cry and not
        // with its sound. It is set before she wakes, so it is there when she first sees the
        // player.
        ai.alertSnds = {
            engine::AudioClip::FromSamples("scream", std::vector<int16_t>(4410), 1, 44100)};
        ai.gameObject().SetActive(true);
        Seconds(2.5);
        // This comes first so that zero rumbles with haptics off means a cry without a rumble, not
        // a missing cry.
        ASSERT_TRUE(ai.alertTaunt) << "she saw the player and cried out";
        const auto rumbles = EventsOf("rumble");
        ASSERT_EQ(rumbles.size() - before, haptics ? 1u : 0u);
        if (haptics) {
            EXPECT_EQ(Field(rumbles.back(), "cause"), engine::EventValue("scream"));
        }
        // The first NPC has to be gone before the next round, or two of them would share the scene
        // and the count.
        engine::Destroy(ai.gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace game::testing
