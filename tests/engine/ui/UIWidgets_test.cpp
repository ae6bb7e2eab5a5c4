/*
 * Checks the widgets from outside, as a player's finger or the automation would move them. Each
 * test starts a fresh engine, registers the automation commands and hangs its widgets on one
 * canvas. Named commands and queries go through the automation, while raw taps and drags go to the
 * event system at screen positions. Both routes end in the same widget callbacks, which the tests
 * count or record to prove that an action fired once, or not at all when it was refused. Fades
 * advance as the tests run frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/DialogKit.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

namespace engine {
namespace {

// A headless engine with the automation's commands and one canvas at 1280x720.
class UITest : public ::testing::Test {
  protected:
    // The engine comes first, since the commands and the canvas are set up within it. Positions in
    // the tests count on a 1280x720 screen with y growing upwards, so a widget anchored at {0.5,
    // 0.5} with position {0, 0} has its centre at (640, 360).
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        Automation::RegisterEngineCommands();
        canvas_ = &CreateGameObject("TestCanvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override {
        // DialogKit is reached through static calls and is not owned by the fixture, so open
        // dialogs are closed here, while the engine is still there. Their buttons can hold lambdas
        // that refer to a finished test's locals.
        DialogKit::CloseAll();
        engine_.reset();
    }

    // A fixed-size widget anchored at `anchor`, its centre `pos` canvas units from it.
    GameObject& Widget(const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                       Transform* parent = nullptr) {
        GameObject& o = CreateGameObject(name, parent ? parent : &canvas_->transform());
        o.AddComponent<RectTransform>().Place(anchor, pos, size);
        return o;
    }
    // The handler keeps the pointer, not the count, so `clicks` must outlive every press of the
    // button. With size 200x80, a button at {0, 0} spans x 540 to 740 and y 320 to 400.
    Button& MakeButton(const std::string& name, Vec2 pos, int* clicks) {
        GameObject& o = Widget(name, {0.5f, 0.5f}, pos, {200, 80});
        o.AddComponent<Image>();
        Button& b = o.AddComponent<Button>();
        b.onClick.Add([clicks] { ++*clicks; });
        return b;
    }
    CommandResult Run(const std::string& command, std::vector<std::string> args) {
        const auto* h = Automation::FindCommand(command);
        // An unknown command fails the test here as well as returning a failure. Otherwise a test
        // that expects a refusal would pass on a mistyped command name.
        EXPECT_NE(h, nullptr) << command;
        return h ? (*h)(args) : CommandResult::Fail("missing");
    }
    // `what` must name a registered query, because the lookup is dereferenced directly.
    EventValue Query(const std::string& what, const std::string& arg,
                     std::string* error = nullptr) {
        std::string e;
        const EventValue v = (*Automation::FindQuery(what))(arg, e);
        // Written on success too, so a string reused between queries does not keep an older
        // message.
        if (error) *error = e;
        return v;
    }
    // A frame advances the clock by 1/60 s at time scale 1, so 90 frames are 1.5 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }

    std::unique_ptr<Engine> engine_;
    // Borrowed from CreateGameObject; the fixture does not delete it.
    GameObject* canvas_ = nullptr;
};

TEST_F(UITest, AnchorsPlaceWidgetsOnAnyScreen) {
    // At 1280x720 the centre is (1280 - 60, 720 - 40) = (1220, 680), giving x 1170 to 1270 and y
    // 655 to 705. At 2400x1080 the scale is 1080 / 720 = 1.5 and the canvas is 1600x720 units, so
    // the centre (1540, 680) lands on pixel (2310, 1020), with half sizes of 75 and 37.5.
    GameObject& corner = Widget("Corner", {1, 1}, {-60, -40}, {100, 50});
    GameObject& fill = CreateGameObject("Fill", &canvas_->transform());
    auto& fillRect = fill.AddComponent<RectTransform>();
    // The margin is in canvas units, so it shows as 10 pixels at the reference size and as 15 at
    // 1.5x.
    fillRect.Stretch(10);
    struct Case {
        int w, h;
        ScreenRect corner, fill;
    };
    // 16:9 at the reference size, 20:9 at 1.5x: the height is kept, the width grows.
    const Case cases[] = {
        {1280, 720, {1170, 655, 1270, 705}, {10, 10, 1270, 710}},
        {2400, 1080, {2235, 982.5f, 2385, 1057.5f}, {15, 15, 2385, 1065}},
    };
    for (const Case& c : cases) {
        // The same widgets are measured again without being rebuilt or a frame being run, so the
        // layout has to follow the screen size at the time of the call.
        UIScreen::SetSize(c.w, c.h);
        EXPECT_EQ(UILayout::ScreenRectOf(corner), c.corner) << c.w;
        EXPECT_EQ(UILayout::ScreenRectOf(fill), c.fill) << c.w;
    }
    // Offsets: anchored position (0, 0) and both offsets (0, 0) fill the parent.
    fillRect.anchoredPosition = {0, 0};
    fillRect.SetOffsetMin({0, 0});
    fillRect.SetOffsetMax({0, 0});
    EXPECT_EQ(UILayout::ScreenRectOf(fill), (ScreenRect{0, 0, 2400, 1080}));
}

TEST_F(UITest, ScaleShrinksAroundThePivotAndZeroScaleTakesNoTaps) {
    int clicks = 0;
    GameObject& panel = Widget("Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject& ok = Widget("OkBtn", {0.5f, 0.5f}, {100, 0}, {100, 100}, &panel.transform());
    ok.AddComponent<Button>().onClick.Add([&] { ++clicks; });
    // The child's offset shrinks along with its size: 100 units right of the centre becomes 50, so
    // its centre is (690, 360) and its 100 unit sides become 50.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(UILayout::ScreenRectOf(ok), (ScreenRect{665, 335, 715, 385}));
    panel.transform().SetLocalScale({0, 0, 0});
    const CommandResult r = Run("click", {"OkBtn"});
    EXPECT_FALSE(r.ok);
    // A collapsed widget has no point a finger could hit, so the command names that as the reason
    // instead of pressing the button at the panel's centre.
    EXPECT_NE(r.error.find("no area"), std::string::npos) << r.error;
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, ClickFiresOnceOnlyWhenActiveAndInteractable) {
    int clicks = 0;
    Button& b = MakeButton("PlayBtn", {0, 0}, &clicks);
    ASSERT_TRUE(Run("click", {"PlayBtn"}).ok);
    EXPECT_EQ(clicks, 1);

    // `spoil` puts one obstacle in the way, `mend` takes it away again, and `says` is a part of
    // the refusal that must name it.
    struct Case {
        const char* what;
        std::function<void()> spoil, mend;
        const char* says;
    };
    const Case cases[] = {
        {"not interactable", [&] { b.SetInteractable(false); }, [&] { b.SetInteractable(true); },
         "not interactable"},
        {"inactive", [&] { b.gameObject().SetActive(false); },
         [&] { b.gameObject().SetActive(true); }, "not active"},
        {"parent inactive", [&] { canvas_->SetActive(false); }, [&] { canvas_->SetActive(true); },
         "not active"},
    };
    for (const Case& c : cases) {
        c.spoil();
        const CommandResult r = Run("click", {"PlayBtn"});
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
        // Each obstacle is removed before the next case, so every refusal is for its own reason
        // and the button works again after the loop.
        c.mend();
    }
    // Still the one click from before the loop: a refused command does not reach the handler.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Run("click", {"NoSuchButton"}).ok);
    EXPECT_EQ(Query("interactable", "PlayBtn"), EventValue(true));
}

TEST_F(UITest, TopmostWidgetTakesTheTap) {
    int under = 0, over = 0;
    MakeButton("Under", {0, 0}, &under);
    // A later sibling is drawn over an earlier one.
    GameObject& cover = Widget("Cover", {0.5f, 0.5f}, {0, 0}, {300, 300});
    cover.AddComponent<Image>();
    const CommandResult blocked = Run("click", {"Under"});
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.error.find("covered by 'Cover'"), std::string::npos) << blocked.error;
    // The image stays in place and in front; it just stops catching taps, so the click passes
    // through to the button below.
    cover.GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(Run("click", {"Under"}).ok);
    EXPECT_EQ(under, 1);

    // A higher sorting order wins over creation order.
    GameObject& top = CreateGameObject("TopCanvas");
    top.AddComponent<Canvas>().sortingOrder = 100;
    GameObject& overBtn = CreateGameObject("Over", &top.transform());
    // Smaller than "Under" but over its centre, which is the spot both buttons compete for.
    overBtn.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {50, 50});
    overBtn.AddComponent<Button>().onClick.Add([&] { ++over; });
    // 200 against 100 lifts the whole first canvas over "TopCanvas", though that was created
    // later. Back at 0 the order flips, so "Under" is refused and "Over" can be clicked.
    canvas_->GetComponent<Canvas>()->sortingOrder = 200;
    EXPECT_TRUE(Run("click", {"Under"}).ok);
    canvas_->GetComponent<Canvas>()->sortingOrder = 0;
    EXPECT_FALSE(Run("click", {"Under"}).ok);
    EXPECT_TRUE(Run("click", {"Over"}).ok);
    EXPECT_EQ(under, 2);
    EXPECT_EQ(over, 1);

    // A disabled button on top still covers what is under it, and does nothing.
    overBtn.GetComponent<Button>()->SetInteractable(false);
    // A raw tap is needed here, as the click command refuses a button that is not interactable and
    // would never show where the tap goes.
    EventSystem::Tap({640, 360}, 1);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 2);
}

TEST_F(UITest, PressAndReleaseMustBeOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", {-300, 0}, &a);
    MakeButton("B", {300, 0}, &b);
    // The buttons' centres are at x 640 - 300 = 340 and 640 + 300 = 940, so the press lands on A.
    EventSystem::PointerDown({340, 360}, 1);
    std::string err;
    EXPECT_TRUE(Automation::Resolve("A", err)->GetComponent<Button>()->isPressed());
    EventSystem::PointerUp({940, 360}, 1);  // released over B
    // Neither counts: A lost the release and B never had the press. The full tap that follows
    // shows that B still works.
    EXPECT_EQ(a + b, 0);
    EventSystem::Tap({940, 360}, 2);
    EXPECT_EQ(b, 1);
}

TEST_F(UITest, DialogCoversWidgetsAndTapOutsideDismisses) {
    int clicks = 0, answered = 0, dismissed = 0;
    MakeButton("PlayBtn", {0, 0}, &clicks);
    DialogKit::Show("Rate Us", "Enjoying the game?", {{"Later", [&] { ++answered; }}},
                    [&] { ++dismissed; });
    const CommandResult r = Run("click", {"PlayBtn"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("native dialog 'Rate Us'"), std::string::npos) << r.error;
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(DialogKit::anyOpen());  // refusing touched nothing

    // This point is also the centre of "PlayBtn", so the zero clicks checked below prove that the
    // dialog keeps the tap from the widgets behind it.
    EventSystem::Tap({640, 360}, 1);  // on the box, not a button
    EXPECT_TRUE(DialogKit::anyOpen());
    EventSystem::Tap({5, 5}, 1);  // outside
    EXPECT_FALSE(DialogKit::anyOpen());
    // Dismissing runs its own callback and not the one of the "Later" button.
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Run("click", {"PlayBtn"}).ok);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UITest, SliderRaisesOnlyOnChange) {
    GameObject& o = Widget("SoundSlider", {0.5f, 0.5f}, {0, 0}, {400, 40});
    Slider& s = o.AddComponent<Slider>();
    s.SetValueWithoutNotify(1);
    std::vector<float> seen;
    s.onValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    s.SetValue(1);  // same: nothing
    s.SetValue(7);  // clamped to 1: nothing
    ASSERT_TRUE(Run("slider", {"SoundSlider", "0.3"}).ok);
    ASSERT_TRUE(Run("slider", {"SoundSlider", "0.3"}).ok);
    // Past its ends a finger cannot go: refused, nothing raised.
    const CommandResult past = Run("slider", {"SoundSlider", "1.5"});
    EXPECT_FALSE(past.ok);
    EXPECT_NE(past.error.find("goes from 0 to 1"), std::string::npos) << past.error;
    s.SetValue(-2);
    // The two entries are the move from 1 to 0.3 and the move to 0, where -2 is clamped. The
    // repeated 0.3 and the refused 1.5 add nothing.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.3f);
    EXPECT_FLOAT_EQ(seen[1], 0.0f);
    // Moves the slider off 0, so that the drag's first touch at the left end is a change and is
    // raised.
    s.SetValue(0.3f);
    EXPECT_EQ(Query("value", "SoundSlider"), EventValue(0.3));

    // A drag raises once per value it passes, and not again where it rests.
    seen.clear();
    // The slider is 400 wide around x 640, so it runs from 440 to 840: x 440 gives 0 and x 640
    // gives (640 - 440) / 400 = 0.5. The move that stays at 440 and the release at 640 must raise
    // nothing.
    EventSystem::PointerDown({440, 360}, 1);  // left end
    EventSystem::PointerMove({440, 360}, 1);
    EventSystem::PointerMove({640, 360}, 1);  // middle
    EventSystem::PointerUp({640, 360}, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
}

TEST_F(UITest, ToggleAndDropdownMoveAsAPlayerWould) {
    GameObject& t = Widget("PostProcessingToggle", {0.5f, 0.5f}, {0, 200}, {60, 60});
    Toggle& toggle = t.AddComponent<Toggle>();
    std::vector<bool> flips;
    toggle.onValueChanged.Subscribe([&](bool on) { flips.push_back(on); });
    ASSERT_TRUE(Run("toggle", {"PostProcessingToggle"}).ok);
    ASSERT_TRUE(Run("toggle", {"PostProcessingToggle"}).ok);
    // The toggle starts switched on, so the first flip reports false.
    EXPECT_EQ(flips, (std::vector<bool>{false, true}));
    EXPECT_EQ(Query("value", "PostProcessingToggle"), EventValue(true));

    GameObject& d = Widget("GraphicsSettingsDropDown", {0.5f, 0.5f}, {0, 0}, {300, 50});
    Dropdown& drop = d.AddComponent<Dropdown>();
    drop.options = {"High", "Medium", "Low"};
    std::vector<int> chosen;
    drop.onValueChanged.Subscribe([&](int i) { chosen.push_back(i); });
    ASSERT_TRUE(Run("dropdown", {"GraphicsSettingsDropDown", "2"}).ok);
    ASSERT_TRUE(Run("dropdown", {"GraphicsSettingsDropDown", "2"}).ok);  // same: nothing raised
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_FALSE(drop.isExpanded());
    EXPECT_EQ(Query("value", "GraphicsSettingsDropDown"), EventValue(2));
    EXPECT_EQ(Query("text", "GraphicsSettingsDropDown"), EventValue("Low"));
    // Three options have the indices 0 to 2, so 3 is past the end.
    EXPECT_FALSE(Run("dropdown", {"GraphicsSettingsDropDown", "3"}).ok);

    // An open list covers what lies under it; a tap elsewhere closes it without a choice.
    drop.Show();
    EXPECT_FALSE(Run("toggle", {"PostProcessingToggle"}).ok);
    EventSystem::Tap({5, 5}, 1);
    EXPECT_FALSE(drop.isExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
}

TEST_F(UITest, QueriesNameWhatIsMissing) {
    GameObject& label = Widget("CoinsEarned", {0.5f, 0.5f}, {0, 0}, {200, 40});
    label.AddComponent<Text>().SetText("350");
    int clicks = 0;
    Button& b = MakeButton("NextBtn", {0, -200}, &clicks);
    GameObject& caption = CreateGameObject("Label", &b.transform());
    caption.AddComponent<Text>().SetText("Next");
    EXPECT_EQ(Query("text", "CoinsEarned"), EventValue("350"));
    EXPECT_EQ(Query("text", "NextBtn"), EventValue("Next"));  // the button's label
    std::string error;
    Query("value", "CoinsEarned", &error);
    EXPECT_NE(error.find("no slider"), std::string::npos);
    Query("interactable", "CoinsEarned", &error);
    // The same label has neither a slider nor a button, and each query names the kind of widget
    // that it looked for.
    EXPECT_NE(error.find("no button"), std::string::npos);
}

TEST_F(UITest, CrossFadeRunsOnTheGameClock) {
    GameObject& o = Widget("FadeImage", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& img = o.AddComponent<Image>();
    Frames(1);
    img.CrossFadeAlpha(0, 3);
    Frames(90);  // 1.5 s
    // Half of the 3 s fade from 1 to 0 has passed.
    EXPECT_NEAR(img.crossFadeAlpha(), 0.5f, 1e-3);
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_NEAR(img.crossFadeAlpha(), 0.5f, 1e-3);  // stands still with the clock
    Time::SetTimeScale(1);
    // The remaining 1.5 s. The 60 frames at time scale 0 do not count, or the fade would have
    // ended sooner.
    Frames(90);
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 0.0f);
    EXPECT_FALSE(img.isFading());
    // The fade also reaches the colour that is drawn, not just the reported fade value.
    EXPECT_FLOAT_EQ(img.drawColor().a, 0.0f);

    // Switched off and on again, the fade starts over from full.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 1.0f);
    img.CrossFadeAlpha(0, 3);
    // 0.75 s into the fade, a quarter of the way. Had it resumed after the switch, the 30 frames
    // below would leave the alpha under 1.
    Frames(45);
    o.SetActive(false);  // stops the fade where it is
    o.SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 1.0f);
    // With a duration of 0 the target applies at once, with no frame run.
    img.CrossFadeAlpha(0.25f, 0);
    EXPECT_FLOAT_EQ(img.crossFadeAlpha(), 0.25f);
}

TEST_F(UITest, FillAmountClamps) {
    GameObject& o = Widget("FillingImage", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Image& img = o.AddComponent<Image>();
    img.type = Image::Type::Filled;
    struct Case {
        float in, out;
    };
    // NaN needs a case of its own: each ordered comparison with it is false, so a plain clamp to
    // the two ends can let it through.
    for (const Case c : {Case{0.5f, 0.5f}, Case{1.2f, 1.0f}, Case{-0.1f, 0.0f}, Case{1.0f, 1.0f},
                         Case{std::nanf(""), 0.0f}}) {
        img.SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(img.fillAmount(), c.out) << c.in;
    }
    // A small step close to the end must still count: 0.95 + 0.01 stays inside the range and may
    // not be lost or snapped back.
    img.SetFillAmount(0.95f);
    img.SetFillAmount(img.fillAmount() + 0.01f);
    EXPECT_GT(img.fillAmount(), 0.95f);
}

}  // namespace
}  // namespace engine
