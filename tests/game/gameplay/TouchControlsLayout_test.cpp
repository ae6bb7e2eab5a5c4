#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/GameplayControls.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"
#include "support/EngineFixture.h"

namespace {

using engine::ScreenRect;
using engine::UIScreen;

struct Screen {
    int width, height;
    float dpi;
};

// The house's on-screen controls on every screen a phone may have, from 4:3 to 21:9, at a
// desktop's and a dense phone's density, and held upright (letterboxed): every button a finger
// can hit (48 dp each way), wholly on the layout area, in the right half (the left is the
// stick's), none over another; the lean buttons go only where the corner is cramped.
class TouchControlsLayoutTest : public support::EngineFixture,
                                public ::testing::WithParamInterface<Screen> {};

engine::GameObject* Find(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (engine::GameObject* o = Find(child->gameObject(), name)) return o;
    return nullptr;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST_P(TouchControlsLayoutTest, EveryButtonIsFingerSizedOnTheLayoutAreaAndApart) {
    const Screen s = GetParam();
    UIScreen::SetSize(s.width, s.height);
    UIScreen::SetDpi(s.dpi);
    engine::GameObject& screen = engine::CreateGameObject("GameplayCanvas");
    screen.AddComponent<engine::Canvas>();
    engine::GameObject& controls = content::BuildOnScreenControls(screen);
    RunFrames(1);

    const ScreenRect area = UIScreen::layoutArea();
    const float finger = UIScreen::Dp(48) - 0.01f;
    const float middle = (area.x0 + area.x1) / 2;
    std::vector<std::pair<std::string, ScreenRect>> buttons;
    for (const char* name :
         {"UseBtn", "SprintBtn", "FlashlightBtn", "LeanLeftBtn", "LeanRightBtn"}) {
        engine::GameObject* o = Find(controls, name);
        ASSERT_NE(o, nullptr) << name;
        if (!o->activeInHierarchy()) continue;
        const ScreenRect r = engine::UILayout::ScreenRectOf(*o);
        SCOPED_TRACE(name);
        EXPECT_GE(r.width(), finger);
        EXPECT_GE(r.height(), finger);
        EXPECT_GE(r.x0, middle);
        EXPECT_LE(r.x1, area.x1 + 0.01f);
        EXPECT_GE(r.y0, area.y0 - 0.01f);
        EXPECT_LE(r.y1, area.y1 + 0.01f);
        for (const auto& [other, rect] : buttons) EXPECT_FALSE(Overlap(r, rect)) << other;
        buttons.emplace_back(name, r);
    }
    EXPECT_GE(buttons.size(), 3u);
    // The lean buttons stay wherever there is room for them at a comfortable size.
    const bool roomy = UIScreen::height() >= 1080 && s.width > s.height;
    if (roomy || s.dpi <= 160) {
        EXPECT_EQ(buttons.size(), 5u);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchControlsLayoutTest,
                         ::testing::Values(Screen{1024, 768, 160}, Screen{1280, 720, 160},
                                           Screen{1560, 720, 160}, Screen{2400, 1080, 160},
                                           Screen{3200, 1440, 160}, Screen{1024, 768, 400},
                                           Screen{1280, 720, 400}, Screen{1560, 720, 400},
                                           Screen{2400, 1080, 400}, Screen{3200, 1440, 400},
                                           Screen{1080, 2400, 400}));

}  // namespace
