#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

namespace engine {
namespace {

// A headless engine with one canvas, on a screen each test sets.
class ScreenLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>(EngineConfig{});
        Automation::RegisterEngineCommands();
        canvas_ = &CreateGameObject("TestCanvas");
        canvas_->AddComponent<Canvas>();
    }
    void TearDown() override { engine_.reset(); }
    GameObject& Box(const std::string& name, Vec2 size, Transform* parent) {
        GameObject& o = CreateGameObject(name, parent);
        o.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, size);
        return o;
    }
    EventValue Query(const std::string& what, const std::string& arg, std::string& error) {
        return (*Automation::FindQuery(what))(arg, error);
    }

    std::unique_ptr<Engine> engine_;
    GameObject* canvas_ = nullptr;
};

TEST_F(ScreenLayoutTest, FrameLetterboxesNarrowWindowsAndInsetsKeepTheSafeArea) {
    struct Case {
        int w, h;
        ScreenRect frame;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {1024, 768, {0, 0, 1024, 768}},      // 4:3 is the narrowest landscape frame
        {3200, 1440, {0, 0, 3200, 1440}},    // wider ones take the whole window
        {1080, 2400, {0, 795, 1080, 1605}},  // portrait: a 4:3 frame, centred
        {1000, 1000, {0, 125, 1000, 875}},
    };
    for (const Case& c : cases) {
        UIScreen::SetSize(c.w, c.h);
        EXPECT_EQ(UIScreen::frame(), c.frame) << c.w << "x" << c.h;
    }
    // A notch on the left, rounded corners at the bottom.
    UIScreen::SetSize(2400, 1080);
    UIScreen::SetSafeInsets({120, 0, 0, 40});
    EXPECT_EQ(UIScreen::safeArea(), (ScreenRect{120, 40, 2400, 1080}));
    // Portrait: the insets at the window's edges leave the letterboxed frame alone.
    UIScreen::SetSize(1080, 2400);
    UIScreen::SetSafeInsets({0, 100, 0, 60});
    EXPECT_EQ(UIScreen::safeArea(), UIScreen::frame());
}

TEST_F(ScreenLayoutTest, TheBannersBandIsTakenFromTheLayoutArea) {
    UIScreen::SetSize(2400, 1080);
    UIScreen::SetDpi(400);  // 2.5 pixels a dp: the banner is 800 x 125
    EXPECT_TRUE(UIScreen::bannerRect().empty());
    EXPECT_EQ(UIScreen::layoutArea(), UIScreen::safeArea());
    UIScreen::ReserveBanner(1, {320, 50});
    EXPECT_EQ(UIScreen::bannerRect(), (ScreenRect{800, 0, 1600, 125}));
    EXPECT_EQ(UIScreen::layoutArea(), (ScreenRect{0, 125, 2400, 1080}));
    UIScreen::ReserveBanner(0, {320, 50});  // at the top, below a notch's band
    UIScreen::SetSafeInsets({0, 50, 0, 0});
    EXPECT_EQ(UIScreen::bannerRect(), (ScreenRect{800, 905, 1600, 1030}));
    EXPECT_EQ(UIScreen::layoutArea(), (ScreenRect{0, 0, 2400, 905}));
    // In portrait the banner sits in the bar below the frame, which keeps all its room.
    UIScreen::SetSafeInsets({});
    UIScreen::ReserveBanner(1, {320, 50});
    UIScreen::SetSize(1080, 2400);
    EXPECT_EQ(UIScreen::layoutArea(), UIScreen::frame());
    UIScreen::ClearBanner();
    EXPECT_TRUE(UIScreen::bannerRect().empty());
}

TEST_F(ScreenLayoutTest, ACanvasUnitIsNeverSmallerThanItsDpFloor) {
    Canvas& c = *canvas_->GetComponent<Canvas>();
    struct Case {
        int w, h;
        float dpi, pixelsPerUnit;
    };
    const Case cases[] = {
        {1280, 720, 96, 1},         // by height, as authored
        {2400, 1080, 160, 1.5f},    // by height
        {2400, 1080, 400, 1.875f},  // 0.75 dp a unit on a dense phone
        {1280, 720, 400, 1.875f},
    };
    for (const Case& k : cases) {
        UIScreen::SetSize(k.w, k.h);
        UIScreen::SetDpi(k.dpi);
        EXPECT_FLOAT_EQ(c.ScaleFactor(), k.pixelsPerUnit) << k.w << " at " << k.dpi;
    }
    // A portrait window lays the canvas out in its letterboxed frame.
    UIScreen::SetSize(1080, 2400);
    UIScreen::SetDpi(160);
    EXPECT_EQ(UILayout::ScreenRectOf(*canvas_), UIScreen::frame());
}

TEST_F(ScreenLayoutTest, AStackShrinksItsGapsFirstThenItsChildrenDownToTheirMinimum) {
    GameObject& column = Box("Column", {400, 400}, &canvas_->transform());
    auto& stack = column.AddComponent<StackLayout>();
    stack.spacing = 20;
    stack.minSpacing = 10;
    GameObject* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = &Box("Kid" + std::to_string(i), {200, 100}, &column.transform());
        auto& e = kids[i]->AddComponent<LayoutElement>();
        e.minSize = {200, 60};
    }
    auto heights = [&] {
        std::vector<float> h;
        for (GameObject* k : kids) h.push_back(UILayout::ScreenRectOf(*k).height());
        return h;
    };
    // 3 x 100 + 2 x 20 = 340 fits 400: preferred sizes, the run centred, first child on top.
    EXPECT_EQ(heights(), (std::vector<float>{100, 100, 100}));
    EXPECT_FLOAT_EQ(UILayout::ScreenRectOf(*kids[0]).y1, 360 + 170);
    EXPECT_GT(UILayout::ScreenRectOf(*kids[0]).y0, UILayout::ScreenRectOf(*kids[1]).y1);
    // 330 of room: the gaps shrink to 15.
    column.GetComponent<RectTransform>()->sizeDelta = {400, 330};
    EXPECT_EQ(heights(), (std::vector<float>{100, 100, 100}));
    EXPECT_FLOAT_EQ(UILayout::ScreenRectOf(*kids[0]).y0 - UILayout::ScreenRectOf(*kids[1]).y1, 15);
    // 230: gaps at 10, children share the 90 they lack.
    column.GetComponent<RectTransform>()->sizeDelta = {400, 230};
    EXPECT_EQ(heights(), (std::vector<float>{70, 70, 70}));
    // Room to spare goes to a flexible child.
    column.GetComponent<RectTransform>()->sizeDelta = {400, 500};
    kids[1]->GetComponent<LayoutElement>()->flexible = 1;
    EXPECT_EQ(heights(), (std::vector<float>{100, 260, 100}));
    // A hidden child takes no room.
    kids[1]->SetActive(false);
    kids[1]->GetComponent<LayoutElement>()->flexible = 0;
    EXPECT_FLOAT_EQ(UILayout::ScreenRectOf(*kids[0]).y0 - UILayout::ScreenRectOf(*kids[2]).y1, 20);
}

TEST_F(ScreenLayoutTest, NestedRowsAskForWhatTheirChildrenNeed) {
    GameObject& column = Box("Column", {1000, 600}, &canvas_->transform());
    column.AddComponent<StackLayout>().spacing = 10;
    GameObject& row = CreateGameObject("Row", &column.transform());
    row.AddComponent<RectTransform>();
    auto& rowStack = row.AddComponent<StackLayout>();
    rowStack.axis = StackLayout::Axis::Horizontal;
    rowStack.spacing = 30;
    Box("A", {200, 80}, &row.transform());
    Box("B", {100, 120}, &row.transform());
    const ScreenRect r = UILayout::ScreenRectOf(row);
    EXPECT_FLOAT_EQ(r.width(), 330);
    EXPECT_FLOAT_EQ(r.height(), 120);
}

TEST_F(ScreenLayoutTest, ASafeAreaFollowsTheInsetsAndTheBanner) {
    UIScreen::SetSize(2400, 1080);
    UIScreen::SetDpi(160);  // 1.5 pixels a unit
    UIScreen::SetSafeInsets({120, 0, 60, 0});
    UIScreen::ReserveBanner(1, {320, 50});
    GameObject& safe = CreateGameObject("Safe", &canvas_->transform());
    safe.AddComponent<RectTransform>();
    safe.AddComponent<SafeArea>();
    GameObject& corner = CreateGameObject("Corner", &safe.transform());
    corner.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {100, 100}, {0, 0});
    EXPECT_EQ(UILayout::ScreenRectOf(safe), (ScreenRect{120, 50, 2340, 1080}));
    EXPECT_EQ(UILayout::ScreenRectOf(corner), (ScreenRect{120, 50, 270, 200}));
}

// A monospace stand-in: every character 10 pixels at size 20, lines 24 apart.
float Mono(const std::string& s, int px) {
    return static_cast<float>(s.size()) * static_cast<float>(px) / 2;
}
float Skip(int px) {
    return static_cast<float>(px) * 1.2f;
}

TEST_F(ScreenLayoutTest, TabsGoToTheirStopsSoNumbersLineUp) {
    // Stops every 40 pixels (two em at 20): after "earned:" (70) two tabs reach 120, after
    // "to:" (30) three tabs reach 120 too.
    const TextLayout a = TextLayout::Set("earned:\t\t100", 20, 0, Mono, Skip);
    const TextLayout b = TextLayout::Set("to:\t\t\t350", 20, 0, Mono, Skip);
    ASSERT_EQ(a.lines.size(), 1u);
    ASSERT_EQ(a.lines[0].runs.size(), 2u);
    EXPECT_EQ(a.lines[0].runs[0].text, "earned:");
    EXPECT_EQ(a.lines[0].runs[1].text, "100");
    EXPECT_FLOAT_EQ(a.lines[0].runs[1].x, 120);
    EXPECT_FLOAT_EQ(b.lines[0].runs[1].x, 120);
    // No tab reaches the drawing: a box for a missing glyph never shows.
    for (const auto& run : b.lines[0].runs) EXPECT_EQ(run.text.find('\t'), std::string::npos);
    // The result screens' two texts line their numbers up in the game's font.
    for (int px : {24, 32, 48}) {
        const TextLayout earned = Fonts::Set("coins earned:\t\t100", "", false, px, 2000, 200);
        const TextLayout total = Fonts::Set("total coins:\t\t\t350", "", false, px, 2000, 200);
        ASSERT_EQ(earned.lines[0].runs.size(), 2u);
        ASSERT_EQ(total.lines[0].runs.size(), 2u);
        EXPECT_FLOAT_EQ(earned.lines[0].runs[1].x, total.lines[0].runs[1].x) << px;
    }
}

TEST_F(ScreenLayoutTest, TextWrapsAtSpacesAndShrinksToFitItsBox) {
    const TextLayout t = TextLayout::Set("one two three", 20, 75, Mono, Skip);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].runs[0].text, "one two");
    EXPECT_EQ(t.lines[1].runs[0].text, "three");
    // A word longer than a line breaks inside.
    const TextLayout w = TextLayout::Set("abcdefghij", 20, 40, Mono, Skip);
    EXPECT_EQ(w.lines.size(), 3u);
    // 200 wide at 20; a 120-wide box takes it at 12; a floor of 16 leaves it not fitting.
    const TextLayout fit = TextLayout::Fit("HOLLOW HOUSE", 20, 8, 120, 30, Mono, Skip);
    EXPECT_TRUE(fit.fits);
    EXPECT_LE(fit.width, 120);
    EXPECT_GE(fit.pixelSize, 11);
    const TextLayout floor = TextLayout::Fit("HOLLOW HOUSE", 20, 16, 60, 20, Mono, Skip);
    EXPECT_FALSE(floor.fits);
    EXPECT_EQ(floor.pixelSize, 16);
}

TEST_F(ScreenLayoutTest, RealFontsMeasureHeadless) {
    const float w = Fonts::Width("", false, 32, "coins earned:");
    EXPECT_GT(w, 100);
    EXPECT_LT(w, 400);
    EXPECT_NEAR(Fonts::Width("", false, 64, "coins earned:") / w, 2.0f, 0.1f);
}

TEST_F(ScreenLayoutTest, PrintRectGivesWindowPixelsFromTheTopLeftAndPrintDpTheDensity) {
    UIScreen::SetSize(2400, 1080);
    UIScreen::SetDpi(400);
    GameObject& b = CreateGameObject("PlayBtn", &canvas_->transform());
    b.AddComponent<RectTransform>().Place({0, 1}, {0, 0}, {100, 64}, {0, 1});
    std::string error;
    EXPECT_EQ(Query("rect", "PlayBtn", error).ToJson(), "[0,0,187.5,120]") << error;
    EXPECT_EQ(Query("dp", "", error).ToJson(), "2.5");
    CreateGameObject("Loose");
    EXPECT_TRUE(Query("rect", "Loose", error).isNull());
    EXPECT_NE(error.find("not under a canvas"), std::string::npos) << error;
    // An object in the world: where its mesh lies through the camera, a unit box 5 m ahead in
    // the middle of the screen.
    GameObject& eye = CreateGameObject("Eye");
    eye.AddComponent<Camera>().fieldOfView = 60;
    GameObject& box = CreateGameObject("Box");
    box.transform().SetPosition({0, 0, 5});
    box.AddComponent<MeshRenderer>();
    error.clear();
    const EventValue r = Query("rect", "Box", error);
    ASSERT_TRUE(r.isList()) << error;
    const auto n = [&](size_t i) { return r.asList()[i].asNumber(); };
    // The near face, 4.5 m away: 0.5 / (4.5 tan 30 degrees) of half the screen's height a side.
    const double side = 540 / (4.5 * std::tan(glm::radians(30.0)));
    EXPECT_NEAR(n(2), side, 1);
    EXPECT_NEAR(n(3), side, 1);
    EXPECT_NEAR(n(0) + n(2) / 2, 1200, 1);
    EXPECT_NEAR(n(1) + n(3) / 2, 540, 1);
}

}  // namespace
}  // namespace engine
