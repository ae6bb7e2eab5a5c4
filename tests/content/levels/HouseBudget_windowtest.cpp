// The busiest house at the default quality keeps to the default's budget, as the `render`
// query reports it: the player stands all over the house, the flashlight on, looking four ways
// from each place, and no frame may take more draw calls (shadow passes and the level's own
// screens included) or shadow maps than High allows. Each new place brings new nearest bulbs,
// so their cube maps are drawn whole in those frames: the worst case of a frame.
// bench/render_bench measures every house with the whole game's screens and the bot playing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "engine/render/QualityLevel.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "support/ContentWindow.h"

namespace content {
namespace {

// The house whose busiest frame takes the most draw calls (README, "Light, shadow and the
// quality levels"): house 7.
constexpr int kBusiestHouse = 6;

TEST(HouseBudgetTest, TheBusiestHouseKeepsToTheDefaultQualitysBudget) {
    support::ContentWindow window;
    ASSERT_TRUE(window.Open()) << engine::Display::lastError();
    engine::Platform::SetQualityLevel(3);
    const engine::QualityLevel& q = engine::QualityLevel::For(3);

    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(kBusiestHouse), plan, issues));
    engine::GameObject& root = engine::Instantiate(*BuildLevelTemplate(plan, "Level07"));
    root.GetComponent<game::LevelManager>()->ContainsCutScene = false;
    window.Frames(3);
    kit::Player* player = game::StartManager::SM ? game::StartManager::SM->Player.get() : nullptr;
    ASSERT_NE(player, nullptr);
    auto* body = player->gameObject().GetComponent<kit::PlayerController>();
    ASSERT_NE(body, nullptr);
    if (!body->flashlightOn()) body->ToggleFlashlight();

    int most = 0, places = 0;
    std::string where;
    for (int row = 1; row < plan.height; row += 3)
        for (int col = 1; col < plan.width; col += 3) {
            const GridPos p{col, row};
            const SymbolInfo* info = LookUpSymbol(plan.At(p));
            if (!info || info->kind != CellKind::Floor) continue;
            ++places;
            const engine::Vec3 at = CellCentre(p);
            player->transform().SetPosition(at);
            for (const engine::Vec3 way : {engine::Vec3(1, 0, 0), engine::Vec3(0, 0, 1),
                                           engine::Vec3(-1, 0, 0), engine::Vec3(0, 0, -1)}) {
                body->LookAt(at + engine::Vec3(0, 1.2f, 0) + way * 5.0f);
                window.Frames(1);
                const int draws = static_cast<int>(support::RenderStat("drawCalls"));
                EXPECT_LE(support::RenderStat("shadowMaps"), q.maxShadowMaps());
                if (draws > most) {
                    most = draws;
                    where = "column " + std::to_string(col) + ", row " + std::to_string(row);
                }
            }
        }
    EXPECT_GT(places, 10) << "the house was hardly visited";
    EXPECT_LE(most, q.maxDrawCalls) << "at " << where;
    std::printf("busiest frame: %d draw calls (at %s), %d places\n", most, where.c_str(), places);
    engine::Platform::SetQualityLevel(3);
}

}  // namespace
}  // namespace content
