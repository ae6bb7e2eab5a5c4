// Every frame of a house's opening cut-scene shows the scene: the gameplay screen's fade comes on
// at every cut, and the house's cuts soften it to a dip instead of three seconds from black.

#include <gtest/gtest.h>

#include <vector>

#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace content {
namespace {

class CutSceneFadeTest : public game::testing::ShellTest {};

TEST_F(CutSceneFadeTest, NoFrameOfTheOpeningIsBlack) {
    engine::CreateGameObject("GameManager").AddComponent<game::GameManager>();
    engine::CreateGameObject("MenuHandler").AddComponent<game::MenuHandler>();
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(0), plan, issues));
    engine::GameObject& screen = engine::CreateGameObject("GameplayCanvas");
    // Kept inactive while it is wired up, so the session starts with its levels and fade image in
    // place when the canvas is switched on below.
    screen.SetActive(false);
    auto& session = screen.AddComponent<game::GameplayHandler>();
    // The same house fills all ten slots, so the level index the session picks from 0 to 9 makes
    // no difference.
    session.Levels.assign(10, BuildLevelTemplate(plan, "Level01"));
    engine::GameObject& fade = engine::CreateGameObject("FadeImage", &screen.transform());
    auto& black = fade.AddComponent<engine::Image>();
    black.color = {0, 0, 0, 1};
    session.FadeImage = &black;
    fade.SetActive(false);
    screen.SetActive(true);
    game::LevelManager* level = session.CurrentSpawnedLevel();
    ASSERT_NE(level, nullptr);

    double total = 0;
    for (float d : level->CutSceneDelays()) total += d;
    int cuts = 0;
    bool wasFading = false;
    float darkest = 0;
    // Counts 60 frames to a second and stops two short of the end, to stay inside the opening:
    // delays adding up to 10 seconds give 598 frames.
    for (int frame = 0; frame < static_cast<int>(total * 60) - 2; ++frame) {
        Frames(1);
        const bool fading = fade.activeInHierarchy() && black.isFading();
        // Counts only the change from not fading to fading, so a fade lasting many frames is one
        // cut.
        if (fading && !wasFading) ++cuts;
        wasFading = fading;
        // Sampled whenever the image is active, fading or not, so a black image left standing is
        // caught too.
        if (fade.activeInHierarchy()) darkest = std::max(darkest, black.drawColor().a);
    }
    // Without a fade seen, darkest could stay 0 and the next check would pass without testing
    // anything.
    EXPECT_GE(cuts, 1) << "the timeline's fades were seen";
    EXPECT_LE(darkest, 0.5f) << "a frame of the opening was (nearly) black";
}

}  // namespace
}  // namespace content
