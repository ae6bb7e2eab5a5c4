#include "game/menus/StoreManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/shell/GameConstants.h"

namespace game {

void StoreManager::Awake() {
    if (!storeManager) storeManager = this;
}

void StoreManager::Start() {
    // The flag is written and flushed before the coins are added, so a crash between the two
    // can never pay the grant twice.
    if (GameConstants::ReturnIntPrefsData(GameConstants::FirstTimeEntry, 0) != 0) return;
    GameConstants::SavePrefsData(GameConstants::FirstTimeEntry, 1);
    SetTotalEarnedCoins(SumOfCoins(GetTotalEarnedCoins(), GameConstants::FirstTimeEntryCoins));
}

int StoreManager::GetTotalEarnedCoins() {
    const auto* prefs = engine::PreferenceStore::instance();
    TotalCoinsEarned = prefs ? prefs->GetInt(kBalanceKey, 0) : TotalCoinsEarned;
    return TotalCoinsEarned;
}

void StoreManager::SetTotalEarnedCoins(int temp) {
    TotalCoinsEarned = temp;
    if (auto* prefs = engine::PreferenceStore::instance()) prefs->SetInt(kBalanceKey, temp);
}

int StoreManager::SumOfCoins(int balance, int coins) {
    int sum = 0;
    if (!__builtin_add_overflow(balance, coins, &sum)) return sum;
    return coins > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int StoreManager::GetRewardOfLevel(int temp) const {
    HH_ASSERT(temp >= 0 && !RewardPerLevel.empty(), "RewardPerLevel has no entry for this level");
    // A house past the authored table (a level file added after it) earns what the last does.
    return RewardPerLevel[std::min(static_cast<size_t>(temp), RewardPerLevel.size() - 1)];
}

bool StoreManager::BuyCurrentProduct(int temp) {
    return GetTotalEarnedCoins() >= ReturnCostOfProduct(temp);
}

int StoreManager::ReturnCostOfProduct(int temp) const {
    HH_ASSERT(temp >= 0 && temp < static_cast<int>(CostOfProduct.size()),
              "CostOfProduct has no entry for this character");
    return CostOfProduct[static_cast<size_t>(temp)];
}

}  // namespace game
