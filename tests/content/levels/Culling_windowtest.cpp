// What is out of view costs nothing: with the camera turned away from a furnished room, the
// room's furniture adds no draw call and no triangle to the frame, shadow passes included (the
// flashlight shines the other way and the room is beyond the near bulbs' reach). On the
// windowed renderer, through the `render` query, in house 1.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "game/gameplay/LevelManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "support/ContentWindow.h"

namespace content {
namespace {

struct Cost {
    int64_t draws = 0, triangles = 0, shadowDraws = 0;
};

class CullingTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        window_ = std::make_unique<support::ContentWindow>();
        ASSERT_TRUE(window_->Open()) << engine::Display::lastError();
    }
    void TearDown() override { window_.reset(); }
    void Frames(int n) { window_->Frames(n); }
    // A settled frame: what changed (the view, the static set) has been drawn into the maps.
    Cost Measure() {
        Frames(4);
        return {support::RenderStat("drawCalls"), support::RenderStat("triangles"),
                support::RenderStat("shadowDrawCalls")};
    }
    std::unique_ptr<support::ContentWindow> window_;
};

TEST_P(CullingTest, ARoomBehindThePlayerCostsNothing) {
    LevelPlan plan;
    std::vector<LevelIssue> issues;
    ASSERT_TRUE(LoadLevelPlan(LevelFileFor(GetParam()), plan, issues));
    engine::GameObject& root = engine::Instantiate(*BuildLevelTemplate(plan, "house01"));
    auto* level = root.GetComponent<game::LevelManager>();
    ASSERT_NE(level, nullptr);
    // Through the opening, quickly, to play.
    engine::Time::SetTimeScale(4);
    for (int i = 0; i < 60 * 30 && !level->MyPlayer.get(); ++i) Frames(1);
    Frames(30);
    engine::Time::SetTimeScale(1);
    kit::Player* player = level->MyPlayer.get();
    ASSERT_NE(player, nullptr);
    auto* control = player->gameObject().GetComponent<kit::PlayerController>();
    ASSERT_NE(control, nullptr);
    if (!control->flashlightOn()) control->ToggleFlashlight();

    // The player stands in the bedroom at the south-east corner; the living room, with its
    // table, bed and wardrobe, is across the house to the north-west (one metre a cell).
    const GridPos stand{21, 16};
    const int roomCols[2] = {4, 11}, roomRows[2] = {8, 12};
    std::vector<engine::GameObject*> furniture;
    for (int r = roomRows[0]; r <= roomRows[1]; ++r)
        for (int c = roomCols[0]; c <= roomCols[1]; ++c)
            if (engine::GameObject* f = engine::World::Current().Find(
                    "Furniture_" + std::to_string(c) + "_" + std::to_string(r)))
                furniture.push_back(f);
    ASSERT_GE(furniture.size(), 2u) << "the living room is furnished";
    control->Teleport(CellCentre(stand));
    const engine::Vec3 eye = control->viewPosition();
    const engine::Vec3 room =
        CellCentre({(roomCols[0] + roomCols[1]) / 2, (roomRows[0] + roomRows[1]) / 2}, eye.y);
    auto furnish = [&](bool on) {
        for (engine::GameObject* f : furniture) f->SetActive(on);
    };

    control->LookAt(room);
    const Cost facing = Measure();
    control->LookAt(eye + (eye - room));  // turned 180 degrees
    const Cost away = Measure();
    furnish(false);
    const Cost awayBare = Measure();
    control->LookAt(room);
    const Cost facingBare = Measure();

    EXPECT_GT(facing.triangles - facingBare.triangles, 500)
        << "in view, the room's furniture is drawn (this test sees what it should)";
    EXPECT_EQ(away.triangles, awayBare.triangles) << "behind, the furniture draws nothing";
    EXPECT_EQ(away.draws, awayBare.draws);
    EXPECT_EQ(away.shadowDraws, awayBare.shadowDraws) << "nor casts into a shadow map";
    EXPECT_LT(away.triangles, facing.triangles);
    std::printf("facing %lld draws %lld triangles (%lld without the furniture); away %lld / %lld\n",
                static_cast<long long>(facing.draws), static_cast<long long>(facing.triangles),
                static_cast<long long>(facingBare.triangles), static_cast<long long>(away.draws),
                static_cast<long long>(away.triangles));
}

// Named as the house-look tests are, so the house's own process runs it (run_house_look.sh).
INSTANTIATE_TEST_SUITE_P(Houses, CullingTest, ::testing::Values(0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "house" + std::to_string(info.param + 1);
                         });

}  // namespace
}  // namespace content
