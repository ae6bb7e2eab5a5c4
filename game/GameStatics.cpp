/*
 * Returns the game's process-wide values to their launch state through one reset function, which
 * is handed to the engine's process-state registry under the key "game".
 */
#include "game/GameStatics.h"

#include "engine/runtime/ProcessState.h"
#include "game/ads/AdsManager.h"
#include "game/ads/DemoScript.h"
#include "game/shell/GameConstants.h"

namespace game {

void ResetGameStatics() {
    GameConstants::CurrentLevel = 0;
    GameConstants::TotalLevelsUnlocked = 1;
    GameConstants::TotalLevelsInGame = 10;  // counted again as the content registers
    GameConstants::CurrentSelectedCharacter = 0;
    GameConstants::PostProcessingStatus = false;
    GameConstants::isInGameplay = false;
    GameConstants::LoaderScene = 0;
    GameConstants::Restart = 0;
    // Without this, subscribers from an earlier launch would still be called on the next reward.
    AdsManager::OnRewardedAdShown.Clear();
    DemoScript::recordedLogs = 0;
}

void RegisterGameReset() {
    engine::ProcessState::OnReset("game", &ResetGameStatics);
}

}  // namespace game
