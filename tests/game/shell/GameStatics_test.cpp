#include "game/GameStatics.h"

#include <gtest/gtest.h>

#include "game/ads/AdsManager.h"
#include "game/ads/DemoScript.h"
#include "game/shell/GameConstants.h"
#include "services/AdControl.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// What one launch left in the services and the game's statics does not reach the next: the
// engine's construction starts them at their launch values, with no fixture's list of resets.
TEST_F(ShellTest, WhatOneLaunchLeftInTheStaticsDoesNotReachTheNext) {
    GameConstants::CurrentLevel = 3;
    GameConstants::TotalLevelsUnlocked = 4;
    GameConstants::isInGameplay = true;
    GameConstants::LoaderScene = 1;
    GameConstants::Restart = 1;
    GameConstants::PostProcessingStatus = true;
    DemoScript::recordedLogs = 5;
    AdsManager::OnRewardedAdShown.Subscribe([] {});
    services::AdControl::SetFill(services::AdNetwork::Qubix, services::AdKind::Rewarded,
                                 services::FillMode::Empty);

    engine_.reset();
    engine::EngineConfig config;
    config.headless = true;
    engine_ = std::make_unique<engine::Engine>(config);

    EXPECT_EQ(GameConstants::CurrentLevel, 0);
    EXPECT_EQ(GameConstants::TotalLevelsUnlocked, 1);
    EXPECT_FALSE(GameConstants::isInGameplay);
    EXPECT_EQ(GameConstants::LoaderScene, 0);
    EXPECT_EQ(GameConstants::Restart, 0);
    EXPECT_FALSE(GameConstants::PostProcessingStatus);
    EXPECT_EQ(DemoScript::recordedLogs, 0);
    EXPECT_EQ(AdsManager::OnRewardedAdShown.subscriberCount(), 0u);
    EXPECT_EQ(services::AdControl::fill(services::AdNetwork::Qubix, services::AdKind::Rewarded),
              services::FillMode::Auto);
}

}  // namespace
}  // namespace game::testing
