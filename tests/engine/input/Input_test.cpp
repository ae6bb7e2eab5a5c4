#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchStick.h"

namespace engine {
namespace {

// Everything a player does arrives through Input's feeds and is read in the next frame: the
// fingers in window pixels (routed to the on-screen controls, or turning the view), and the
// controller mapped onto the game's keys and axes.
class InputFeedTest : public ::testing::Test {
  protected:
    void SetUp() override { engine_ = std::make_unique<Engine>(EngineConfig{}); }
    void Frame() { engine_->RunFrame(); }
    // The two areas of a house's controls on a 1280 x 720 screen.
    void MakeControls() {
        GameObject& canvas = CreateGameObject("gpButtons");
        canvas.AddComponent<Canvas>();
        GameObject& left = CreateGameObject("MoveStick", &canvas.transform());
        left.AddComponent<RectTransform>().SetAnchors({0, 0}, {0.5f, 1});
        left.GetComponent<RectTransform>()->sizeDelta = {0, 0};
        stick_ = &left.AddComponent<TouchStick>();
        stick_->floating = true;
        stick_->radius = 90;
        GameObject& right = CreateGameObject("LookPad", &canvas.transform());
        right.AddComponent<RectTransform>().SetAnchors({0.5f, 0}, {1, 1});
        right.GetComponent<RectTransform>()->sizeDelta = {0, 0};
        right.AddComponent<TouchLookPad>();
    }

    std::unique_ptr<Engine> engine_;
    TouchStick* stick_ = nullptr;
};

TEST_F(InputFeedTest, TwoFingersWalkAndLookInTheSameFrame) {
    MakeControls();
    // Window pixels from the top-left: (300, 320) is (300, 400) on the screen.
    Input::FeedTouch(TouchPhase::Down, 1, {300, 320});
    Input::FeedTouch(TouchPhase::Down, 2, {900, 360});
    Input::FeedTouch(TouchPhase::Move, 1, {300, 275});
    Input::FeedTouch(TouchPhase::Move, 2, {940, 380});
    EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0);  // nothing before the frame begins
    EXPECT_EQ(Input::TouchPosition(1), Vec2(300, 275));
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 40 * 180.0f / 720);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), -20 * 180.0f / 720);  // dragged down: looks down
    Input::FeedTouch(TouchPhase::Up, 1, {300, 275});
    Input::FeedTouch(TouchPhase::Up, 2, {940, 380});
    Frame();
    EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0);
    EXPECT_FALSE(Input::TouchPosition(1).has_value());
}

TEST_F(InputFeedTest, AWindowOfAnotherSizeMapsOntoTheScreen) {
    MakeControls();
    Input::SetWindowSize(640, 360);  // half the screen's pixels a side
    EXPECT_EQ(Input::WindowToScreen({150, 160}), Vec2(300, 400));
    Input::FeedTouch(TouchPhase::Down, 1, {150, 160});
    Frame();
    EXPECT_EQ(stick_->centerOnScreen(), Vec2(300, 400));
    Input::FeedTouch(TouchPhase::Up, 1, {150, 160});
    Frame();
}

TEST_F(InputFeedTest, AFingerOnNoControlTurnsTheView) {
    Input::FeedTouch(TouchPhase::Down, 4, {600, 300});
    Input::FeedTouch(TouchPhase::Move, 4, {672, 300});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 72 * 180.0f / 720);
    Input::FeedTouch(TouchPhase::Up, 4, {672, 300});
    Input::FeedTouch(TouchPhase::Move, 4, {700, 300});  // lifted: moves no more
    Frame();
    EXPECT_EQ(Input::GetAxis("Look X"), 0);
}

// A press fed right after a frame in which the key was down goes down in the very next
// frame (a quick second tap), not a frame late.
TEST_F(InputFeedTest, APressRightAfterAFrameTheKeyWasDownGoesDownInTheNextFrame) {
    Input::PressKey(Key::Escape);
    Frame();
    ASSERT_TRUE(Input::GetKeyDown(Key::Escape));
    Input::PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));  // the first press was let go in between
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));

    // Held over several frames: one key-down, then none until it is let go.
    Input::SetKeyHeld(Key::Q, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Q));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Q));
    EXPECT_TRUE(Input::GetKey(Key::Q));
    Input::SetKeyHeld(Key::Q, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Q));
    EXPECT_FALSE(Input::GetKey(Key::Q));
}

TEST_F(InputFeedTest, TheControllerPlaysThroughTheGamesActionsAndAxes) {
    // A press and release between two frames is still one use.
    Input::FeedPadButton(PadButton::South, true);
    Input::FeedPadButton(PadButton::South, false);
    EXPECT_TRUE(Input::padInUse());
    Frame();
    EXPECT_TRUE(Input::GetActionDown(Action::Use));
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::Use));

    struct Case {
        PadButton button;
        Action action;
    };
    for (const Case c : {Case{PadButton::North, Action::Flashlight},
                         Case{PadButton::LeftShoulder, Action::LeanLeft},
                         Case{PadButton::RightShoulder, Action::LeanRight},
                         Case{PadButton::LeftStick, Action::Sprint},
                         Case{PadButton::DpadUp, Action::MoveForward}}) {
        SCOPED_TRACE(PadButtonName(c.button));
        Input::FeedPadButton(c.button, true);
        Frame();
        EXPECT_TRUE(Input::GetActionDown(c.action));
        Frame();
        EXPECT_TRUE(Input::GetAction(c.action));  // held as long as the button
        EXPECT_FALSE(Input::GetActionDown(c.action));
        Input::FeedPadButton(c.button, false);
        Frame();
        EXPECT_FALSE(Input::GetAction(c.action));
    }
    // Start is the phone's back key, held as long as the button.
    Input::FeedPadButton(PadButton::Start, true);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::FeedPadButton(PadButton::Start, false);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    // The D-pad walks as the stick does.
    Input::FeedPadButton(PadButton::DpadLeft, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), -1);
    Input::FeedPadButton(PadButton::DpadLeft, false);
    Frame();

    // Left stick pushed up walks forward; a little drift is nothing.
    Input::FeedPadAxis(PadAxis::LeftY, -1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 1);
    Input::FeedPadAxis(PadAxis::LeftY, 0);
    Input::FeedPadAxis(PadAxis::LeftX, 0.1f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Joystick Move X"), 0);
    // Right stick at full tilt turns 150 degrees a second: 2.5 in a frame of 1/60 s.
    Input::FeedPadAxis(PadAxis::RightX, 1);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Look X"), 2.5f, 1e-4f);
    Input::FeedPadAxis(PadAxis::RightX, 0);
    // A trigger past half way sprints.
    Input::FeedPadAxis(PadAxis::LeftTrigger, 0.8f);
    Frame();
    EXPECT_TRUE(Input::GetAction(Action::Sprint));
    EXPECT_TRUE(Input::GetPadButton(PadButton::LeftTrigger));
    Input::FeedPadAxis(PadAxis::LeftTrigger, 0);
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::Sprint));

    // A touch hands the game back to the touch controls.
    Input::FeedTouch(TouchPhase::Down, 1, {10, 10});
    EXPECT_FALSE(Input::padInUse());
    Input::FeedTouch(TouchPhase::Up, 1, {10, 10});
}

TEST(PadNames, ReadAsScriptsWriteThem) {
    EXPECT_EQ(PadButtonFromName("a"), PadButton::South);
    EXPECT_EQ(PadButtonFromName("south"), PadButton::South);
    EXPECT_EQ(PadButtonFromName("y"), PadButton::North);
    EXPECT_EQ(PadButtonFromName("leftshoulder"), PadButton::LeftShoulder);
    EXPECT_EQ(PadButtonFromName("jump"), std::nullopt);
    EXPECT_EQ(PadAxisFromName("righttrigger"), PadAxis::RightTrigger);
    EXPECT_STREQ(PadAxisName(PadAxis::LeftY), "lefty");
}

}  // namespace
}  // namespace engine
