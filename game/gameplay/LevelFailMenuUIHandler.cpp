/*
 * Runs the loss panel through the shared result-panel code, adding only the size of the payment.
 */
#include "game/gameplay/LevelFailMenuUIHandler.h"

#include "engine/ui/Button.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

int LevelFailMenuUIHandler::Payment() const {
    StoreManager* wallet = StoreManager::storeManager.get();
    // The division drops any fraction: a reward of 250 pays 62.
    return wallet ? wallet->GetRewardOfLevel(GameConstants::CurrentLevel) / 4 : 0;
}

void LevelFailMenuUIHandler::OnEnable() {
    Open();
}

void LevelFailMenuUIHandler::OnDisable() {
    CloseToRestartOrHome();
}

}  // namespace game
