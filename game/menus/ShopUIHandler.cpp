/*
 * Pays the reward of a video into the wallet and leads back to the main menu, which Awake finds
 * and BackAction shows again.
 */
#include "game/menus/ShopUIHandler.h"

#include "game/menus/MenuScreens.h"
#include "game/menus/StoreManager.h"

namespace game {

void ShopUIHandler::Awake() {
    MainMenu = MenuScreens::Sibling(*this, "Main Menu");
}

void ShopUIHandler::Start() {
    MenuScreens::OnClick(BackBtn, this, &ShopUIHandler::BackAction);
}

void ShopUIHandler::RewardedVideoCompleteAction() {
    // The sum goes through the wallet's own SumOfCoins; without a wallet nothing is paid.
    if (StoreManager* wallet = StoreManager::storeManager.get())
        wallet->SetTotalEarnedCoins(
            StoreManager::SumOfCoins(wallet->GetTotalEarnedCoins(), wallet->VideoReward));
}

void ShopUIHandler::BackAction() {
    MenuScreens::ClickSound();
    if (engine::GameObject* menu = MainMenu.get()) menu->SetActive(true);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    gameObject().SetActive(false);
}

}  // namespace game
