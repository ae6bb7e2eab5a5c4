#include "game/menus/CurrenyUpdateUIHandler.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/menus/StoreManager.h"

namespace game {

void CurrenyUpdateUIHandler::OnEnable() {
    StartCoroutine("UpdateCurrencyUI", UpdateCurrencyUI());
}

engine::Routine CurrenyUpdateUIHandler::UpdateCurrencyUI() {
    StoreManager* wallet = StoreManager::storeManager.get();
    if (engine::Text* label = CurrencyText.get(); label && wallet)
        label->SetText(std::to_string(wallet->GetTotalEarnedCoins()));
    co_await engine::WaitForSeconds(0.5);
    // A fresh routine each time, so deactivation (which ends routines) stops the refresh.
    StartCoroutine("UpdateCurrencyUI", UpdateCurrencyUI());
}

}  // namespace game
