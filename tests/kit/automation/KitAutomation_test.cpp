// Automation's "player" command and query, as a script drives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "kit/KitFixture.h"
#include "kit/automation/KitAutomation.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"
#include "kit/player/PlayerController.h"
#include "kit/player/Usable.h"
#include "support/GrammarCases.h"

namespace {

using engine::EventValue;

// Runs the "player" command and query against a small physics world: a floor whose top lies at y
// 0, named objects to aim at, and a player built when a test asks for one. Command and Query look
// their handlers up by name in Automation, which is why SetUp registers them first. The walking
// tests add walls, bake a navigation mesh and step frame by frame to watch the route. The current
// mesh and the time scale are process-wide, so TearDown puts both back.
class KitAutomationTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        kit::RegisterAutomation();
        MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    void TearDown() override {
        engine::NavMesh::SetCurrent(nullptr);
        engine::Time::SetTimeScale(1);
        KitFixture::TearDown();
    }
    void MakePlayer() {
        controller = KitFixture::MakePlayer().GetComponent<kit::PlayerController>();
        RunFrames(5);
    }
    engine::CommandResult Command(std::vector<std::string> args) {
        const auto* c = engine::Automation::FindCommand("player");
        EXPECT_NE(c, nullptr);
        return (*c)(args);
    }
    // Passing error means a failure is expected and the caller checks the text; leaving it out
    // makes any error text fail the test, naming the argument that caused it.
    EventValue Query(const std::string& arg, std::string* error = nullptr) {
        const auto* q = engine::Automation::FindQuery("player");
        std::string e;
        EventValue v = (*q)(arg, e);
        if (error)
            *error = e;
        else
            EXPECT_EQ(e, "") << arg;
        return v;
    }
    kit::Usable& MakeUsable(const std::string& name, engine::Vec3 at, int* uses) {
        auto& o = engine::CreateGameObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<engine::Collider>(engine::colliders::Box({0.3f, 0.3f, 0.3f}));
        auto& u = o.AddComponent<kit::Usable>();
        u.onUse.Add([uses] { ++*uses; });
        return u;
    }

    kit::PlayerController* controller = nullptr;
};

TEST_F(KitAutomationTest, WithoutAPlayerEverythingSaysSo) {
    EXPECT_FALSE(Command({"sprint", "on"}).ok);
    std::string error;
    Query("", &error);
    EXPECT_NE(error.find("no player"), std::string::npos);
}

TEST_F(KitAutomationTest, TheQueryGivesPositionHitPointsAndInvulnerability) {
    MakePlayer();
    // An empty argument gives the summary of exactly three fields. Others, such as x, z, lean and
    // usable, answer only when asked for by name.
    const EventValue all = Query("");
    ASSERT_TRUE(all.isObject());
    ASSERT_EQ(all.asObject().size(), 3u);
    EXPECT_EQ(all.asObject()[0].first, "position");
    EXPECT_EQ(all.asObject()[1].first, "hp");
    EXPECT_EQ(all.asObject()[2].first, "invulnerable");
    EXPECT_EQ(Query("hp"), EventValue(100.0f));
    EXPECT_EQ(Query("invulnerable"), EventValue(false));
    kit::Player::current()->invulnerable = true;
    EXPECT_EQ(Query("invulnerable"), EventValue(true));
    EXPECT_EQ(Query("position").asList().size(), 3u);
    std::string error;
    Query("colour", &error);
    EXPECT_NE(error.find("no field"), std::string::npos);
}

TEST_F(KitAutomationTest, GotoLookSprintAndLean) {
    MakePlayer();
    auto& spot = engine::CreateGameObject("Spawn");
    spot.transform().SetPosition({5, 0, -2});
    ASSERT_TRUE(Command({"goto", "Spawn"}).ok);
    EXPECT_NEAR(Query("x").asNumber(), 5, 1e-4);
    EXPECT_NEAR(Query("z").asNumber(), -2, 1e-4);

    auto& mark = engine::CreateGameObject("Mark");
    // After the goto the player is at x 5, z -2, and the mark shares that x, so the direction is
    // straight along +z, which is yaw 0.
    mark.transform().SetPosition({5, 1.6f, 8});
    ASSERT_TRUE(Command({"look", "Mark"}).ok);
    EXPECT_NEAR(controller->yaw(), 0, 0.01f);

    ASSERT_TRUE(Command({"sprint", "on"}).ok);
    ASSERT_TRUE(Command({"lean", "-1"}).ok);
    RunSeconds(1);
    EXPECT_EQ(Query("lean"), EventValue(-1.0f));
    EXPECT_FALSE(Command({"lean", "left"}).ok);
    EXPECT_FALSE(Command({"goto", "Nowhere"}).ok);
    EXPECT_FALSE(Command({"fly"}).ok);
}

// Bakes the navigation mesh from the static colliders made so far, as a level does.
void BakeNavMesh() {
    // Only colliders that exist at this moment are read, so walls have to be made before the call;
    // later ones would be missing from the routes.
    auto mesh = engine::NavMesh::Bake(
        engine::NavMeshBuildInput::FromStaticColliders(*engine::PhysicsWorld::instance(), "test"));
    ASSERT_NE(mesh, nullptr);
    engine::NavMesh::SetCurrent(std::move(mesh));
}

TEST_F(KitAutomationTest, WalkNeedsANavigationMesh) {
    MakePlayer();
    auto& door = engine::CreateGameObject("Door");
    // The door is 4 m away over open floor with nothing between, so it is the missing mesh that
    // refuses the walk.
    door.transform().SetPosition({0, 0, 4});
    const auto r = Command({"walk", "Door"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("navigation mesh"), std::string::npos) << r.error;
}

// Two rooms side by side (x < 0 and x > 0) joined by a doorway at z = 3; a locked room in
// the second room. The player starts in the first room; the walk goes through the doorway.
class TwoRoomWalkTest : public KitAutomationTest, public ::testing::WithParamInterface<float> {
  protected:
    // The order matters: walls first, then the bake that reads them, then the player, whose body
    // therefore is not there to be baked. The two dividing walls leave a gap from z 1 to z 4.
    void SetUp() override {
        KitAutomationTest::SetUp();
        MakeBox("WallSouth", {0, 1.4f, -4.5f}, {0.2f, 2.8f, 11});  // z -10 .. 1
        MakeBox("WallNorth", {0, 1.4f, 7.0f}, {0.2f, 2.8f, 6});    // z 4 .. 10
        // A locked room: four walls round a 5 m square at (6, 0, -6.5).
        MakeBox("LockedN", {6, 1.4f, -4}, {5.2f, 2.8f, 0.2f});
        // The walls are 5.2 m long around a 5 m square so that they overlap at the corners: 6 -
        // 2.6 = 3.4 is also the outer face of the west wall, which leaves no slit to slip through.
        MakeBox("LockedS", {6, 1.4f, -9}, {5.2f, 2.8f, 0.2f});
        MakeBox("LockedE", {8.5f, 1.4f, -6.5f}, {0.2f, 2.8f, 5.2f});
        MakeBox("LockedW", {3.5f, 1.4f, -6.5f}, {0.2f, 2.8f, 5.2f});
        BakeNavMesh();
        MakePlayer();
        controller->Teleport({-5, 0, -5});
        RunFrames(2);
    }
};

TEST_P(TwoRoomWalkTest, GoesRoundThroughTheDoorwayAndArrives) {
    engine::Time::SetTimeScale(GetParam());
    auto& goal = engine::CreateGameObject("Bed");
    goal.transform().SetPosition({5, 0, -2});
    ASSERT_TRUE(Command({"walk", "Bed"}).ok);
    bool crossed = false;
    // 1800 frames cap the loop, so that a walk that does not end fails below instead of hanging.
    for (int frame = 0; frame < 60 * 30 && controller->walking(); ++frame) {
        const engine::Vec3 before = controller->transform().position();
        RunFrames(1);
        const engine::Vec3 after = controller->transform().position();
        // One frame can carry the player right over the wall's thickness: at scale 6 it lasts 6/60
        // = 0.1 s, about 0.3 m at 3 m/s against 0.2 m of wall. Comparing the sides before and
        // after catches the crossing even then.
        if ((before.x < 0) != (after.x < 0)) {
            crossed = true;
            // Only through the doorway, never through the wall beside it.
            EXPECT_GT(after.z, 1.0f);
            EXPECT_LT(after.z, 4.0f);
        }
    }
    EXPECT_TRUE(crossed);
    EXPECT_FALSE(controller->walking());
    EXPECT_NEAR(Query("x").asNumber(), 5, 0.3);
    EXPECT_NEAR(Query("z").asNumber(), -2, 0.3);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TwoRoomWalkTest, ::testing::Values(1.0f, 6.0f));

TEST_F(TwoRoomWalkTest, APlaceThatCannotBeReachedIsRefused) {
    auto& inside = engine::CreateGameObject("LockedRoom");
    inside.transform().SetPosition({6, 0, -6.5f});
    const auto r = Command({"walk", "LockedRoom"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot be reached"), std::string::npos) << r.error;
    EXPECT_FALSE(controller->walking());
}

TEST_F(KitAutomationTest, UseTakesWhatIsFacedOrANamedUsableWithinReach) {
    MakePlayer();
    int faced = 0, named = 0, far = 0;
    // With the player at the origin facing +z, the first picture is straight ahead at 1.5 m, the
    // second about as far away to the side, and the third 6 m behind.
    MakeUsable("PickUpPic1", {0, 1.6f, 1.5f}, &faced);
    MakeUsable("PickUpPic2", {1.5f, 1.2f, 0}, &named);
    MakeUsable("PickUpPic3", {0, 1.6f, -6}, &far);
    RunFrames(1);
    EXPECT_EQ(Query("usable"), EventValue("PickUpPic1"));
    ASSERT_TRUE(Command({"use"}).ok);
    // Naming a usable drops the need to face it, but not the need to be near: the third is refused
    // and its counter stays 0.
    ASSERT_TRUE(Command({"use", "PickUpPic2"}).ok);
    const auto tooFar = Command({"use", "PickUpPic3"});
    EXPECT_FALSE(tooFar.ok);
    EXPECT_NE(tooFar.error.find("out of reach"), std::string::npos) << tooFar.error;
    EXPECT_EQ(faced, 1);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(far, 0);

    controller->LookAt({0, 1.6f, -6});
    RunFrames(1);
    const auto nothing = Command({"use"});
    EXPECT_FALSE(nothing.ok);
    EXPECT_NE(nothing.error.find("nothing usable"), std::string::npos) << nothing.error;
}

// The kit's words in a script: they parse as written, and malformed ones are refused with
// their line before the run starts.
TEST(KitAutomationGrammarTest, PlayerCommandsAndQueriesParseAndMalformedOnesAreRefused) {
    // There is no fixture here, so the test registers the words itself. No player or object exists
    // either: names such as PickUpPic3 are taken as written when parsing.
    kit::RegisterAutomation();
    support::ExpectEveryLineParses({
        "player goto PickUpPic3",
        "player walk GameComplete",
        "player look RoomKey",
        "player use",
        "player use KidBoyFree",
        "player sprint on",
        "player sprint off",
        "player lean -0.5",
        "print player",
        "print player hp",
        "expect player invulnerable == true",
        "expect player == null",
    });
    // Each entry gives the script, the line the error must name and a piece of its text.
    support::ExpectEveryScriptRefused({
        {"player fly Attic", 1, "unknown player action 'fly'"},
        {"player sprint fast", 1, "on or off"},
        {"player", 1, "needs goto"},
        {"player lean 2", 1, "lean amount must be a number from -1 to 1"},
    });
}

}  // namespace
