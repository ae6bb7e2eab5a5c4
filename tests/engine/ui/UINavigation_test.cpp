#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/DialogKit.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UINavigation.h"

namespace engine {
namespace {

// The menus by keyboard and controller: the focus moves to the nearest control in a
// direction, Enter presses it, Escape presses the back control, a panel takes the focus from
// what it covers and gives it back when it goes, and the keys it moves with are the menu's.
class UINavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        canvas_ = &CreateGameObject("Menu");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override { DialogKit::CloseAll(); }

    template <class T = Button>
    T& Control(const std::string& name, Vec2 pos, Vec2 size = {200, 80},
               GameObject* parent = nullptr) {
        GameObject& o = CreateGameObject(name, &(parent ? *parent : *canvas_).transform());
        o.AddComponent<RectTransform>().Place({0, 0}, pos, size);
        o.AddComponent<Image>();
        return o.AddComponent<T>();
    }
    // A 3 x 2 grid of buttons "B00" .. "B21" (column, row), counting clicks.
    void Grid() {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) {
                const std::string name = "B" + std::to_string(x) + std::to_string(y);
                Control(name, {300 + 300.0f * x, 500 - 200.0f * y}).onClick.Add([this, name] {
                    clicks_.push_back(name);
                });
            }
    }
    void Press(Key k) {
        Input::PressKey(k);
        Frame();
    }
    void Pad(PadButton b) {
        Input::FeedPadButton(b, true);
        Input::FeedPadButton(b, false);
        Frame();
    }
    void Frame() { engine_->RunFrame(); }
    static std::string Focus() { return UINavigation::Describe(); }

    std::unique_ptr<Engine> engine_;
    GameObject* canvas_ = nullptr;
    std::vector<std::string> clicks_;
};

TEST_F(UINavigationTest, ArrowsAndTheDpadMoveToTheNearestControlThatWay) {
    Grid();
    // The screen's first in reading order has the focus before anything is pressed; the first
    // arrow shows the focus where it is rather than moving it.
    EXPECT_EQ(Focus(), "B00");
    EXPECT_FALSE(UINavigation::visible());
    Press(Key::Right);
    EXPECT_TRUE(UINavigation::visible());
    EXPECT_EQ(Focus(), "B00");
    struct Step {
        Key key;
        const char* focus;
    };
    for (const Step s : {Step{Key::Right, "B10"}, Step{Key::Right, "B20"},
                         Step{Key::Right, "B20"},  // nothing further: it stays
                         Step{Key::Down, "B21"}, Step{Key::Left, "B11"}, Step{Key::Up, "B10"},
                         // Tab: the next in reading order, row by row
                         Step{Key::Tab, "B20"}, Step{Key::Tab, "B01"}}) {
        Press(s.key);
        EXPECT_EQ(Focus(), s.focus) << KeyName(s.key);
    }
    Pad(PadButton::DpadRight);
    EXPECT_EQ(Focus(), "B11");
    Input::FeedPadAxis(PadAxis::LeftY, -0.9f);  // the stick pushed up
    Frame();
    EXPECT_EQ(Focus(), "B10");
    Frame();  // held: no repeat before the delay
    EXPECT_EQ(Focus(), "B10");
    Input::FeedPadAxis(PadAxis::LeftY, 0);
    Frame();
    Pad(PadButton::DpadDown);

    Press(Key::Enter);
    Pad(PadButton::South);
    EXPECT_EQ(clicks_, (std::vector<std::string>{"B11", "B11"}));
}

// A narrow tab above a wide row, its centre a little right of the row's: it is above the row,
// not beside it, so Right from the row finds nothing and Up finds the tab.
TEST_F(UINavigationTest, AControlOverlappingTheFocusAcrossIsNotBesideIt) {
    Control("Row", {500, 300}, {800, 80});
    Control("Tab", {550, 500}, {200, 80});
    Press(Key::Down);  // shows the focus
    ASSERT_EQ(Focus(), "Tab");
    struct Step {
        Key key;
        const char* focus;
    };
    for (const Step s : {Step{Key::Down, "Row"}, Step{Key::Right, "Row"}, Step{Key::Left, "Row"},
                         Step{Key::Up, "Tab"}, Step{Key::Left, "Tab"}, Step{Key::Right, "Tab"}}) {
        Press(s.key);
        EXPECT_EQ(Focus(), s.focus) << KeyName(s.key);
    }
}

TEST_F(UINavigationTest, AHeldArrowRepeatsAfterADelay) {
    for (int y = 0; y < 6; ++y) Control("Row" + std::to_string(y), {640, 680 - 110.0f * y});
    Press(Key::Down);  // shows the focus
    Frame();           // let go
    Input::SetKeyHeld(Key::Down, true);
    Frame();  // moves at once
    EXPECT_EQ(Focus(), "Row1");
    const int delay = static_cast<int>(UINavigation::kRepeatDelay * 60);
    for (int i = 1; i < delay; ++i) Frame();
    EXPECT_EQ(Focus(), "Row1");
    Frame();
    EXPECT_EQ(Focus(), "Row2");
    for (int i = 0; i < static_cast<int>(UINavigation::kRepeatEvery * 60) + 1; ++i) Frame();
    EXPECT_EQ(Focus(), "Row3");
    Input::SetKeyHeld(Key::Down, false);
    Frame();
}

TEST_F(UINavigationTest, APanelTakesTheFocusAndGivesItBackWhenItGoes) {
    Grid();
    Press(Key::Right);
    Press(Key::Right);
    ASSERT_EQ(Focus(), "B10");
    // A panel over the whole screen: what it covers cannot be pressed, so cannot be focused.
    GameObject& panel = CreateGameObject("Panel", &canvas_->transform());
    panel.AddComponent<RectTransform>().Stretch();
    panel.AddComponent<Image>();
    Control("Cancel", {500, 300}, {200, 80}, &panel).backAction = true;
    Button& ok = Control("Ok", {800, 300}, {200, 80}, &panel);
    ok.focusFirst = true;
    bool cancelled = false;
    panel.transform().Find("Cancel")->gameObject().GetComponent<Button>()->onClick.Add(
        [&] { cancelled = true; });
    EXPECT_EQ(Focus(), "Ok");
    Press(Key::Left);
    EXPECT_EQ(Focus(), "Cancel");
    Press(Key::Up);  // nothing of the panel above; the screen below is out of reach
    EXPECT_EQ(Focus(), "Cancel");
    // Escape presses the back control, and nothing else hears it.
    Input::PressKey(Key::Escape);
    Frame();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    panel.SetActive(false);
    EXPECT_EQ(Focus(), "B10");
    // Without a back control Escape is left to the screen.
    Press(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(UINavigationTest, SlidersTogglesAndDropdownsMoveByKeys) {
    auto& slider = Control<Slider>("Volume", {640, 600}, {400, 80});
    slider.SetRange(0, 1);
    slider.SetValueWithoutNotify(0.5f);
    int changes = 0;
    slider.onValueChanged.Subscribe([&](float) { ++changes; });
    auto& toggle = Control<Toggle>("Invert", {640, 450});
    auto& list = Control<Dropdown>("Quality", {640, 300});
    list.options = {"LOW", "MEDIUM", "HIGH"};
    auto& steps = Control<Slider>("Difficulty", {640, 150}, {400, 80});
    steps.SetRange(0, 2);
    steps.wholeNumbers = true;
    steps.SetValueWithoutNotify(1);

    Press(Key::Down);  // shows the focus on the top control
    ASSERT_EQ(Focus(), "Volume");
    Press(Key::Right);
    EXPECT_FLOAT_EQ(slider.value(), 0.55f);  // a twentieth of the range
    Press(Key::Left);
    Press(Key::Left);
    EXPECT_FLOAT_EQ(slider.value(), 0.45f);
    EXPECT_EQ(changes, 3);  // each step is a player's move

    Press(Key::Down);
    ASSERT_EQ(Focus(), "Invert");
    const bool was = toggle.isOn();
    Press(Key::Enter);
    EXPECT_EQ(toggle.isOn(), !was);

    Press(Key::Down);
    ASSERT_EQ(Focus(), "Quality");
    Press(Key::Enter);
    ASSERT_TRUE(list.isExpanded());
    EXPECT_EQ(Focus(), "LOW");
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);  // the last row: it stays
    EXPECT_EQ(Focus(), "HIGH");
    Press(Key::Enter);
    EXPECT_FALSE(list.isExpanded());
    EXPECT_EQ(list.value(), 2);
    Press(Key::Enter);
    Press(Key::Down);
    Press(Key::Escape);  // closes the list without choosing
    EXPECT_FALSE(list.isExpanded());
    EXPECT_EQ(list.value(), 2);
    EXPECT_EQ(Focus(), "Quality");

    Press(Key::Down);
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(steps.value(), 2);
}

TEST_F(UINavigationTest, ANativeDialogTakesTheKeysAndEnterAnswersIt) {
    Grid();
    std::string answered;
    DialogKit::Show("Exit Game", "Leave?",
                    {{"Yes", [&] { answered = "Yes"; }}, {"No", [&] { answered = "No"; }}});
    EXPECT_EQ(Focus(), "Yes");
    Press(Key::Right);
    Press(Key::Right);
    EXPECT_EQ(Focus(), "No");
    Press(Key::Escape);  // the dialog stays: a tap outside or a button closes it
    EXPECT_TRUE(DialogKit::anyOpen());
    Pad(PadButton::South);
    EXPECT_EQ(answered, "No");
    EXPECT_FALSE(DialogKit::anyOpen());
    EXPECT_TRUE(clicks_.empty());  // the screen below heard nothing
}

TEST_F(UINavigationTest, TheMenusKeysPressNoActionWhileAControlCanTakeThem) {
    // No control: the keys are the house's.
    Input::SetKeyHeld(Key::Up, true);
    Input::FeedPadButton(PadButton::South, true);
    Frame();
    EXPECT_TRUE(Input::GetAction(Action::MoveForward));
    EXPECT_TRUE(Input::GetAction(Action::Use));
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 1);
    // A panel comes up: the same keys move its focus and walk no one.
    Button& ok = Control("Ok", {640, 360});
    int clicks = 0;
    ok.onClick.Add([&] { ++clicks; });
    Frame();
    EXPECT_FALSE(Input::GetAction(Action::MoveForward));
    EXPECT_FALSE(Input::GetAction(Action::Use));
    EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 0);
    // Keys it does not move with still act.
    Input::SetKeyHeld(Key::W, true);
    Frame();
    EXPECT_TRUE(Input::GetAction(Action::MoveForward));
    Input::SetKeyHeld(Key::Up, false);
    Input::SetKeyHeld(Key::W, false);
    Input::FeedPadButton(PadButton::South, false);
    Frame();
    EXPECT_EQ(clicks, 0);  // held from before, not pressed on it
    // A finger hides the focus and moves it to what it pressed.
    Press(Key::Down);
    EXPECT_TRUE(UINavigation::visible());
    EventSystem::Tap({640, 360}, 1);
    EXPECT_FALSE(UINavigation::visible());
    EXPECT_EQ(clicks, 1);
}

// A key or button taken for an action gives the action that had it the taker's old one, so no
// action is left without a way to press it; the choice is stored and read back at launch.
TEST(InputBindingsTest, ASwapLeavesNoActionUnpressableAndIsRememberedAcrossALaunch) {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(EngineConfig{});
    EXPECT_EQ(InputBindings::KeysLabel(Action::MoveForward), "W / UP");
    EXPECT_EQ(InputBindings::ButtonsLabel(Action::Sprint), "LT / RT / L3");

    ASSERT_TRUE(InputBindings::BindKey(Action::Use, Key::F));
    EXPECT_EQ(InputBindings::Of(Action::Use).keys, std::vector<Key>{Key::F});
    EXPECT_EQ(InputBindings::Of(Action::Flashlight).keys, std::vector<Key>{Key::Space});
    ASSERT_TRUE(InputBindings::BindButton(Action::LeanLeft, PadButton::West));
    EXPECT_EQ(InputBindings::Of(Action::LeanLeft).buttons, std::vector<PadButton>{PadButton::West});
    // The back keys are nobody's to take.
    EXPECT_FALSE(InputBindings::BindKey(Action::Use, Key::Escape));
    EXPECT_FALSE(InputBindings::BindButton(Action::Use, PadButton::Start));
    EXPECT_FALSE(InputBindings::BindButton(Action::Use, PadButton::East));

    // F now uses; Space the flashlight.
    Input::PressKey(Key::F);
    engine->RunFrame();
    EXPECT_TRUE(Input::GetActionDown(Action::Use));
    EXPECT_FALSE(Input::GetActionDown(Action::Flashlight));

    PreferenceStore& prefs = *PreferenceStore::instance();
    EXPECT_EQ(prefs.GetString("BindKeyUse"), "F");
    EXPECT_EQ(prefs.GetString("BindKeyFlashlight"), "Space");
    EXPECT_EQ(prefs.GetString("BindPadLeanLeft"), "west");
    EXPECT_FALSE(prefs.HasKey("BindKeyMoveForward"));  // a default is not stored

    InputBindings::Reset();  // as a new launch starts
    InputBindings::Load();
    EXPECT_EQ(InputBindings::Of(Action::Use).keys, std::vector<Key>{Key::F});
    EXPECT_EQ(InputBindings::Of(Action::LeanLeft).buttons, std::vector<PadButton>{PadButton::West});

    // A value that names nothing bindable keeps the default.
    prefs.SetString("BindKeyUse", "Escape");
    prefs.SetString("BindPadUse", "jump");
    InputBindings::Load();
    EXPECT_TRUE(InputBindings::IsDefault(Action::Use));

    InputBindings::ResetAll();
    for (int a = 0; a < static_cast<int>(Action::Count); ++a)
        EXPECT_TRUE(InputBindings::IsDefault(static_cast<Action>(a))) << a;
    EXPECT_FALSE(prefs.HasKey("BindKeyFlashlight"));
    EXPECT_FALSE(prefs.HasKey("BindPadLeanLeft"));
}

}  // namespace
}  // namespace engine
