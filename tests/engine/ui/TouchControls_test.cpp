#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchStick.h"

namespace engine {
namespace {

// The on-screen controls feed the same input layer as the keyboard, through the pointer
// routing, with two fingers at once.
class TouchControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        canvas_ = &CreateGameObject("gpButtons");
        canvas_->AddComponent<Canvas>();
    }
    template <class T>
    T& Control(const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
        GameObject& o = CreateGameObject(name, &canvas_->transform());
        o.AddComponent<RectTransform>().Place(anchor, pos, size);
        return o.AddComponent<T>();
    }
    void Frame() { engine_->RunFrame(); }

    std::unique_ptr<Engine> engine_;
    GameObject* canvas_ = nullptr;
};

TEST_F(TouchControlsTest, StickMovesWhileTheLookPadTurns) {
    // Stick centred at (200, 200) px, radius 100; look pad over the right half.
    Control<TouchStick>("MoveStick", {0, 0}, {200, 200}, {200, 200});
    Control<TouchLookPad>("LookPad", {0.75f, 0.5f}, {0, 0}, {640, 720});
    EventSystem::PointerDown({200, 250}, 1);  // half way up
    EventSystem::PointerDown({900, 360}, 2);
    EventSystem::PointerMove({940, 380}, 2);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 40 * 180.0f / 720);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), 20 * 180.0f / 720);
    // Dragged far out to the right: clamped to full tilt; the look delta is used up.
    EventSystem::PointerMove({600, 200}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 0.0f);
    EventSystem::PointerUp({600, 200}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 0.0f);
}

TEST_F(TouchControlsTest, ButtonsHoldTheirActionAndLetGoWhenHidden) {
    TouchButton& sprint = Control<TouchButton>("SprintBtn", {1, 0}, {-100, 100}, {120, 120});
    sprint.action = Action::Sprint;
    TouchButton& use = Control<TouchButton>("UseBtn", {1, 0}, {-260, 100}, {120, 120});
    use.action = Action::LeanRight;
    EventSystem::Tap({1020, 100}, 3);  // a quick tap still gives one press
    EventSystem::PointerDown({1180, 100}, 4);
    Frame();
    EXPECT_TRUE(Input::GetActionDown(Action::LeanRight));
    EXPECT_TRUE(Input::GetAction(Action::Sprint));
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::LeanRight));
    EXPECT_TRUE(Input::GetAction(Action::Sprint));
    sprint.gameObject().SetActive(false);  // the screen hides the controls mid-press
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::Sprint));
    EventSystem::PointerUp({1180, 100}, 4);
}

TEST_F(TouchControlsTest, AFloatingStickAppearsWhereTheThumbLandsAndOneFingerHoldsIt) {
    // Its area is the left half of the 1280 x 720 screen; radius 90 px, resting at (200, 200).
    GameObject& area = CreateGameObject("MoveStick", &canvas_->transform());
    area.AddComponent<RectTransform>().SetAnchors({0, 0}, {0.5f, 1});
    area.GetComponent<RectTransform>()->sizeDelta = {0, 0};
    TouchStick& stick = area.AddComponent<TouchStick>();
    stick.floating = true;
    stick.radius = 90;
    EXPECT_EQ(stick.centerOnScreen(), Vec2(200, 200));

    EventSystem::PointerDown({300, 400}, 1);
    EXPECT_EQ(stick.centerOnScreen(), Vec2(300, 400));  // under the thumb, not at rest
    EventSystem::PointerMove({300, 445}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.5f);
    // A second thumb on the stick's area changes nothing while the first holds it.
    EventSystem::PointerDown({100, 600}, 2);
    EventSystem::PointerMove({20, 600}, 2);
    EventSystem::PointerUp({20, 600}, 2);
    Frame();
    EXPECT_EQ(stick.centerOnScreen(), Vec2(300, 400));
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 0.0f);
    EventSystem::PointerUp({300, 445}, 1);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 0.0f);
    EXPECT_EQ(stick.pointerId(), -1);
    EXPECT_EQ(stick.centerOnScreen(), Vec2(200, 200));

    // Landing at the area's edge: the whole stick is moved in to lie inside it.
    EventSystem::PointerDown({5, 700}, 3);
    EXPECT_EQ(stick.centerOnScreen(), Vec2(90, 630));
    EventSystem::PointerUp({5, 700}, 3);
}

TEST_F(TouchControlsTest, ALatchingButtonHoldsItsActionFromOneTapToTheNext) {
    TouchButton& sprint = Control<TouchButton>("SprintBtn", {1, 0}, {-100, 100}, {120, 120});
    sprint.action = Action::Sprint;
    sprint.latching = true;
    EventSystem::Tap({1180, 100}, 1);
    Frame();
    Frame();
    EXPECT_TRUE(Input::GetAction(Action::Sprint));  // the thumb has gone; the sprint stays
    EXPECT_TRUE(sprint.latched());
    EventSystem::Tap({1180, 100}, 1);
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::Sprint));
    EventSystem::Tap({1180, 100}, 1);
    Frame();
    sprint.SetLatched(false);  // the game lets go when the player stands still
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::Sprint));
    EXPECT_EQ(sprint.presses(), 3);
}

}  // namespace
}  // namespace engine
