/*
 * Keeps a label in step with the wallet by polling: each showing starts a routine that rewrites
 * the text, passing over a turn while the label or the wallet is absent.
 */
#include "game/menus/CurrenyUpdateUIHandler.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/menus/StoreManager.h"

namespace game {

void CurrenyUpdateUIHandler::OnEnable() {
    StartCoroutine("UpdateCurrencyUI", UpdateCurrencyUI());
}

engine::Routine CurrenyUpdateUIHandler::UpdateCurrencyUI() {
    // Refreshes until deactivation ends the routine.
    for (;;) {
        StoreManager* wallet = StoreManager::storeManager.get();
        if (engine::Text* label = CurrencyText.get(); label && wallet)
            label->SetText(std::to_string(wallet->GetTotalEarnedCoins()));
        co_await engine::WaitForSeconds(0.5);
    }
}

}  // namespace game
