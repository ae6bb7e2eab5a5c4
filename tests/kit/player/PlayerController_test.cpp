// The player's body: walking and sprinting speeds, looking with its settings, leaning (what
// the NPCs read of it), and walls that hold at any frame length.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterMover.h"
#include "engine/prefs/PreferenceStore.h"
#include "kit/KitFixture.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"
#include "kit/player/PlayerController.h"

namespace {

using engine::Vec3;

// Drives a controller through input axes, keys, preferences and scripted walks, runs game time and
// measures where the body, the view and the lean object end up. Requests and results are kept
// apart: SetSprint and SetLean state a wish, while sprintActive and leanAmt tell what has come of
// it once frames have run. The last suite repeats scripted walks against closed walls with ever
// longer frames, where one step could clear a wall.
class PlayerControllerTest : public kittest::KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        MakeFloor();
        controller = MakePlayer().GetComponent<kit::PlayerController>();
        RunFrames(10);  // settle on the floor
    }
    Vec3 Feet() const { return controller->transform().position(); }
    float FlatDistance(Vec3 a, Vec3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

    kit::PlayerController* controller = nullptr;
};

TEST_F(PlayerControllerTest, TheBodyIsACapsuleStandingOnTheFloor) {
    ASSERT_NE(controller->bodyCollider(), nullptr);
    EXPECT_FLOAT_EQ(controller->bodyHeight(), 1.8f);
    EXPECT_NEAR(Feet().y, 0, 0.05f);
    EXPECT_EQ(controller->gameObject().tag(), "Player");
}

TEST_F(PlayerControllerTest, WalksAndSprintsAtTheirSpeeds) {
    const Vec3 start = Feet();
    engine::Input::SetAxis("Joystick Move Y", 1);
    RunSeconds(1);
    EXPECT_NEAR(FlatDistance(start, Feet()), 3, 0.15f);
    EXPECT_FALSE(controller->sprintActive);

    const Vec3 mid = Feet();
    // The axis holds its value, so the player goes on walking and only the pace changes, from 3 to
    // 6 metres in a second.
    controller->SetSprint(true);
    RunSeconds(1);
    EXPECT_TRUE(controller->sprintActive);
    EXPECT_NEAR(FlatDistance(mid, Feet()), 6, 0.2f);

    // Standing still is no sprint, however it is asked for.
    engine::Input::SetAxis("Joystick Move Y", 0);
    // The sprint is still requested here; it is the missing movement that ends it.
    RunFrames(2);
    EXPECT_FALSE(controller->sprintActive);
}

TEST_F(PlayerControllerTest, LookFollowsSensitivityAndInvertSettings) {
    engine::Input::AddLookDelta(30, 0);
    RunFrames(1);
    EXPECT_NEAR(controller->yaw(), 30, 0.01f);

    auto& prefs = *engine::PreferenceStore::instance();
    // Takes effect on the running controller. Up is negative pitch: 10 * 2 = 20, giving -20; with
    // the look inverted the same movement adds 20 and returns to 0.
    prefs.SetFloat(kit::PlayerController::kPrefLookSensitivity, 2);
    engine::Input::AddLookDelta(0, 10);  // up
    RunFrames(1);
    EXPECT_NEAR(controller->pitch(), -20, 0.01f);

    prefs.SetInt(kit::PlayerController::kPrefInvertLook, 1);
    engine::Input::AddLookDelta(0, 10);
    RunFrames(1);
    EXPECT_NEAR(controller->pitch(), 0, 0.01f);

    // Pitch stops short of straight up.
    prefs.SetInt(kit::PlayerController::kPrefInvertLook, 0);
    // 500 at a sensitivity still set to 2 asks for 1000 degrees, far past the limit.
    engine::Input::AddLookDelta(0, 500);
    RunFrames(1);
    EXPECT_NEAR(controller->pitch(), -controller->pitchLimit, 0.01f);
}

TEST_F(PlayerControllerTest, LeaningMovesTheLeanObjectAndTheSignedAmount) {
    engine::GameObject* lean = controller->leanObj.get();
    ASSERT_NE(lean, nullptr);
    ASSERT_NE(controller->leanCol.get(), nullptr);
    const Vec3 upright = lean->transform().position();

    controller->SetLean(1);
    RunSeconds(0.1);
    EXPECT_GT(controller->leanAmt, 0.1f);
    EXPECT_LT(controller->leanAmt, 1);  // it takes a moment
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->leanAmt, 1);
    const Vec3 right = lean->transform().position() - upright;
    EXPECT_NEAR(right.x, controller->leanDistance, 1e-3f);  // the player faces +z: right is +x
    EXPECT_NEAR(right.y, 0, 1e-3f);

    controller->SetLean(-0.5f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->leanAmt, -0.5f);
    EXPECT_NEAR(lean->transform().position().x - upright.x, -0.5f * controller->leanDistance,
                1e-3f);

    // The keys lean too, and letting go stands the player up.
    controller->SetLean(0);
    // The scripted lean was cleared first, so the key alone accounts for the -1.
    engine::Input::SetKeyHeld(engine::Key::Q, true);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->leanAmt, -1);
    engine::Input::SetKeyHeld(engine::Key::Q, false);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->leanAmt, 0);
    EXPECT_NEAR(lean->transform().position().x, upright.x, 1e-3f);

    // Turned round, a right lean goes the other way in the world.
    controller->LookAt(Feet() + Vec3(0, 1.6f, -5));
    // Facing -z, the player's right is world -x, hence the minus sign below.
    controller->SetLean(1);
    RunSeconds(1);
    EXPECT_NEAR(lean->transform().position().x - Feet().x, -controller->leanDistance, 1e-3f);
}

TEST_F(PlayerControllerTest, AWallStopsTheHeadButNotTheLeanAmount) {
    MakeBox("Wall", {0.4f, 1.5f, 0}, {0.2f, 3, 4});  // its face 0.3 m to the right
    // The face is at 0.4 - 0.1 = 0.3, and the lean object has to stay 0.2 short of it, at x 0.1 or
    // less, while leanAmt still reaches the full 1.
    controller->SetLean(1);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(controller->leanAmt, 1);
    EXPECT_LE(controller->leanObj->transform().position().x, 0.3f - 0.2f + 1e-3f);
}

TEST_F(PlayerControllerTest, FootstepsFollowThePace) {
    // Counts all four footstep sounds together, so it does not matter which of them a step plays.
    // The counts add up over the test, which is why the walked ones are subtracted below.
    auto steps = [] {
        int n = 0;
        for (int i = 1; i <= 4; ++i)
            n += engine::AudioSystem::instance()->PlayCountOf("footstep_wood_" + std::to_string(i));
        return n;
    };
    RunSeconds(2);
    EXPECT_EQ(steps(), 0);  // standing still
    engine::Input::SetAxis("Joystick Move Y", 1);
    RunSeconds(2.2);
    const int walked = steps();
    // One step either way is allowed, since the window need not begin or end on a step.
    EXPECT_NEAR(walked, 2.2 / controller->walkStepTime, 1.01);
    controller->SetSprint(true);
    RunSeconds(2.2);
    EXPECT_NEAR(steps() - walked, 2.2 / controller->sprintStepTime, 1.01);
}

TEST_F(PlayerControllerTest, TheFlashlightSwitches) {
    EXPECT_FALSE(controller->flashlightOn());
    engine::Input::PressKey(engine::Key::F);
    RunFrames(1);
    EXPECT_TRUE(controller->flashlightOn());
    engine::Input::PressKey(engine::Key::F);
    // Two frames, so a press that was acted on twice would show as the light being on again.
    RunFrames(2);
    EXPECT_FALSE(controller->flashlightOn());
}

TEST_F(PlayerControllerTest, AScriptedWalkArrivesAndStops) {
    // 2 + 3 = 5 m at 3 m/s takes about 1.7 s, well inside the three allowed.
    controller->WalkPath({{2, 0, 0}, {2, 0, 3}});
    RunSeconds(3);
    EXPECT_FALSE(controller->walking());
    EXPECT_NEAR(FlatDistance(Feet(), {2, 0, 3}), 0, 0.2f);
}

// A closed house 8 m square; the walk aims outside, straight through a wall.
class ClosedHouseTest : public PlayerControllerTest,
                        public ::testing::WithParamInterface<std::tuple<float, bool>> {};

TEST_P(ClosedHouseTest, AScriptedWalkNeverLeavesThroughAWall) {
    const auto [timeScale, sprint] = GetParam();
    MakeBox("WallN", {0, 1.5f, 4}, {8.4f, 3, 0.2f});
    MakeBox("WallS", {0, 1.5f, -4}, {8.4f, 3, 0.2f});
    MakeBox("WallE", {4, 1.5f, 0}, {0.2f, 3, 8.4f});
    MakeBox("WallW", {-4, 1.5f, 0}, {0.2f, 3, 8.4f});
    controller->stuckTime = 1e9f;  // keep pushing
    controller->SetSprint(sprint);
    // At 15 a frame lasts 0.25 s, so a sprint at 6 m/s covers 1.5 m in one step, against walls 0.2
    // m thick.
    engine::Time::SetTimeScale(timeScale);  // frames of 1/60 s of real time, longer in game time
    for (const Vec3 goal : {Vec3(0, 0, 12), Vec3(12, 0, 12), Vec3(-12, 0, 1), Vec3(3, 0, -12)}) {
        controller->WalkPath({goal});
        float nearestWall = 10;
        for (int frame = 0; frame < 240; ++frame) {
            RunFrames(1);
            const Vec3 p = Feet();
            // The inner faces are at 4 - 0.1 = 3.9; the feet must keep 0.29 m from them, so 3.61
            // is the limit on both axes.
            ASSERT_LT(std::abs(p.x), 3.9f - 0.29f) << "frame " << frame;
            ASSERT_LT(std::abs(p.z), 3.9f - 0.29f) << "frame " << frame;
            ASSERT_GT(p.y, -0.1f);
            // The larger coordinate belongs to the nearest wall: at (1, 0, 3.5) that is 3.9 - 3.5
            // = 0.4. Without this measure, a walk that did not move at all would pass.
            nearestWall = std::min(nearestWall, 3.9f - std::max(std::abs(p.x), std::abs(p.z)));
        }
        EXPECT_LT(nearestWall, 0.4f)
            << "the walk towards " << goal.x << "," << goal.z << " never pressed against the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ClosedHouseTest,
                         ::testing::Combine(::testing::Values(1.0f, 6.0f, 15.0f),
                                            ::testing::Bool()));

}  // namespace
