// The flashlight's hint shows once, the first time the dark calls for it, and never again.

#include <gtest/gtest.h>

#include <vector>

#include "content/levels/FlashlightHint.h"
#include "content/levels/HouseGeometry.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelPlan.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/StartManager.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "support/EngineFixture.h"

namespace content {
namespace {

class FlashlightHintTest : public support::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::vector<LevelIssue> issues;
        ASSERT_TRUE(LoadLevelPlan(LevelFileFor(0), plan, issues));
        game::GameConstants::isInGameplay = true;
    }
    void TearDown() override {
        game::GameConstants::isInGameplay = false;
        EngineFixture::TearDown();
    }
    // A copy of house 1 in play (no opening cut-scene).
    void Play() {
        if (level) engine::Destroy(level);
        RunFrames(1);
        level = &engine::Instantiate(*BuildLevelTemplate(plan, "Level01"));
        level->GetComponent<game::LevelManager>()->ContainsCutScene = false;
        RunFrames(2);
        player = game::StartManager::SM->Player.get();
        ASSERT_NE(player, nullptr);
    }
    void StandAt(char mark) {
        player->transform().SetPosition(CellCentre(plan.Find(mark).front()));
    }
    bool Shown() {
        return level->transform().FindDeep("FlashlightHint")->gameObject().activeSelf();
    }
    kit::PlayerController& Body() {
        return *player->gameObject().GetComponent<kit::PlayerController>();
    }

    LevelPlan plan;
    engine::GameObject* level = nullptr;
    kit::Player* player = nullptr;
};

TEST_F(FlashlightHintTest, ShowsTheFirstTimeTheDarkCallsForItAndNeverAgain) {
    Play();
    StandAt('*');  // under a lamp: light enough
    RunSeconds(3);
    EXPECT_FALSE(Shown());
    StandAt('X');  // out in the yard, past the gate: no lamp reaches
    EXPECT_LT(FlashlightHint::LightAt(player->transform().position() + engine::Vec3(0, 1.6f, 0)),
              0.35f);
    RunSeconds(1);
    EXPECT_FALSE(Shown()) << "not for a moment's dark";
    RunSeconds(1);
    EXPECT_TRUE(Shown());
    Body().ToggleFlashlight();
    RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game::GameConstants::ReturnIntPrefsData(FlashlightHint::kPrefDone, 0), 1);

    // The next house, or the same one again: the player knows it now.
    Play();
    StandAt('X');
    RunSeconds(3);
    EXPECT_FALSE(Shown());
}

TEST_F(FlashlightHintTest, APlayerWhoFindsTheFlashlightAloneIsNeverTold) {
    Play();
    Body().ToggleFlashlight();
    RunFrames(1);
    Body().ToggleFlashlight();
    StandAt('X');
    RunSeconds(3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(game::GameConstants::ReturnIntPrefsData(FlashlightHint::kPrefDone, 0), 1);
}

// The hint asks only the lamps near the player; the sum must be the one of every lamp, to the
// bit, at every cell of the house, and stay so when a lamp moves, changes its reach, comes or
// goes.
TEST_F(FlashlightHintTest, TheNearLampsGiveTheLightOfEveryLamp) {
    Play();
    FlashlightHint& hint = *level->GetComponentInChildren<FlashlightHint>(true);
    auto everywhere = [&](const char* when) {
        for (int row = 0; row < plan.height; ++row)
            for (int col = 0; col < plan.width; ++col)
                for (float y : {0.2f, 1.6f}) {
                    const engine::Vec3 at = CellCentre({col, row}, y);
                    ASSERT_EQ(hint.NearLightAt(at), FlashlightHint::LightAt(at))
                        << when << " at column " << col << ", row " << row;
                }
    };
    everywhere("as built");
    ASSERT_FALSE(engine::Light::all().empty());
    engine::Light& lamp = *engine::Light::all().front();
    lamp.transform().SetPosition(lamp.transform().position() + engine::Vec3(7, 0, 3));
    everywhere("a lamp moved");
    lamp.range *= 2.5f;
    everywhere("a lamp reaching farther");
    auto& added = engine::CreateGameObject("NewLamp");
    added.transform().SetPosition(CellCentre(plan.Find('X').front(), 2));
    added.AddComponent<engine::Light>().range = 6;
    everywhere("a lamp added in the yard");
    engine::Destroy(added);
    RunFrames(1);
    everywhere("that lamp gone");
}

}  // namespace
}  // namespace content
