#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The coin wallet: the balance in the preferences store ("TotalCoinsEarned"), the one-time
// welcome grant, the coins paid per level, the coins charged per character and the coins a
// rewarded video pays. Callers add or spend by reading the balance and writing the new one in
// the same step; there are no separate add and spend operations.
class StoreManager : public engine::Script {
  public:
    // The balance's key in the preferences store.
    static constexpr const char* kBalanceKey = "TotalCoinsEarned";

    int TotalCoinsEarned = 0;         // cache of the last balance read or written
    std::vector<int> RewardPerLevel;  // authored: coins for completing level i (the last entry
                                      // for every level past it)
    std::vector<int> CostOfProduct;   // authored: price of character i
    int VideoReward = 0;              // authored: coins for one watched rewarded video

    static inline engine::Ref<StoreManager> storeManager;

    // Reads "TotalCoinsEarned" (default 0) into the cache and returns it.
    int GetTotalEarnedCoins();
    // Writes the balance, unflushed; no check of sign or range.
    void SetTotalEarnedCoins(int temp);
    int GetRewardOfLevel(int temp) const;
    // Whether the balance covers CostOfProduct[temp]; charges nothing.
    bool BuyCurrentProduct(int temp);
    int ReturnCostOfProduct(int temp) const;
    // balance + coins, held at the ends of the int range instead of wrapping past them: every
    // payment into the wallet is added through it.
    static int SumOfCoins(int balance, int coins);

    void Awake() override;
    void Start() override;  // the welcome grant
};

}  // namespace game
