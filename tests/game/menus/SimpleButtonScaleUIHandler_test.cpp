/*
 * Follows a button's scale frame by frame through three pulses, then hides and reshows it to check
 * that the pulse starts afresh.
 */
#include "game/menus/SimpleButtonScaleUIHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using PulseTest = ShellTest;

TEST_F(PulseTest, PulsesEverySixTenthsOfASecondAndPeaksBelowTheGrowTarget) {
    auto& button = engine::CreateGameObject("PlayBtn");
    button.AddComponent<SimpleButtonScaleUIHandler>();
    float peak = 0;
    std::vector<float> atPulseStart;
    for (int frame = 1; frame <= 36 * 3; ++frame) {  // three pulses of 36 frames
        Frames(1);
        const float s = button.transform().localScale().x;
        peak = std::max(peak, s);
        // Samples frames 36, 72 and 108; at 60 frames a second, 36 frames are the 0.6 seconds of
        // one pulse.
        if (frame % 36 == 0) atPulseStart.push_back(s);
    }
    EXPECT_GT(peak, 1.1f);
    EXPECT_LT(peak, 1.25f);
    for (float s : atPulseStart) EXPECT_NEAR(s, 1.0f, 1e-3) << "each pulse ends back at full size";

    button.SetActive(false);  // hidden: the pulse stops where it stands
    Frames(60);
    button.SetActive(true);
    // Nine frames are a quarter of a pulse, enough for a fresh one to grow past 1.05.
    Frames(9);
    EXPECT_GT(button.transform().localScale().x, 1.05f) << "a new pulse starts on showing";
}

}  // namespace
}  // namespace game::testing
