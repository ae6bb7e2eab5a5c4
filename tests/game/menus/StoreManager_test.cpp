/*
 * Checks the coin wallet: its one-time welcome grant, payments that stop at the largest int, price
 * checks and the label showing the balance. Balance and grant flag live in the preference store
 * under TotalCoinsEarned and FirstTimeEntry, so they outlast the wallet component. A new wallet
 * pays the grant by the end of its first frame unless the flag is already 1, which is why tests
 * that need a known balance set the flag before calling MakeWallet().
 */
#include "game/menus/StoreManager.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/menus/CurrenyUpdateUIHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

class StoreManagerTest : public ShellTest {
  protected:
    StoreManager& MakeWallet() {
        auto& obj = engine::CreateGameObject("StoreManager");
        auto& wallet = obj.AddComponent<StoreManager>();
        wallet.RewardPerLevel = {100, 125, 150, 175, 200, 250, 300, 350, 400, 500};
        wallet.CostOfProduct = {100, 400, 800, 1500, 3000};
        wallet.VideoReward = 250;
        return wallet;
    }
    engine::PreferenceStore& Prefs() { return engine_->prefs(); }
};

TEST_F(StoreManagerTest, FirstLaunchGrantsOnceAndFlushesTheFlagFirst) {
    StoreManager& wallet = MakeWallet();
    Frames(1);
    EXPECT_EQ(wallet.GetTotalEarnedCoins(), 100);
    EXPECT_EQ(Prefs().GetInt("FirstTimeEntry"), 1);

    // A later launch (a second wallet on the same store) pays nothing.
    engine::Destroy(wallet.gameObject());
    // The frame lets the destruction finish; a first wallet still present would keep its
    // registration when the second is made.
    Frames(1);
    StoreManager& again = MakeWallet();
    Frames(1);
    EXPECT_EQ(again.GetTotalEarnedCoins(), 100);
}

TEST_F(StoreManagerTest, PaymentsHoldAtTheTopOfTheIntRange) {
    // The first case would pass the limit by 203 and is held there, while kMax - 100 plus 100
    // lands on it exactly. A negative amount is simply taken off: 100 and -40 give 60.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int balance, coins, expected;
    } cases[] = {
        {2147483600, 250, kMax}, {kMax, 1, kMax}, {kMax - 100, 100, kMax},
        {350, 250, 600},         {0, 0, 0},       {100, -40, 60},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoreManager::SumOfCoins(c.balance, c.coins), c.expected)
            << c.balance << " + " << c.coins;
    // The welcome grant is a payment too.
    Prefs().SetInt("TotalCoinsEarned", kMax - 10);
    // FirstTimeEntry is unset, so the grant of 100 is due, but only 10 coins of room are left.
    StoreManager& wallet = MakeWallet();
    Frames(1);
    EXPECT_EQ(wallet.GetTotalEarnedCoins(), kMax);
}

TEST_F(StoreManagerTest, GrantAlreadyPaidWithNoBalanceReadsZero) {
    Prefs().SetInt("FirstTimeEntry", 1);
    StoreManager& wallet = MakeWallet();
    Frames(1);
    EXPECT_EQ(wallet.GetTotalEarnedCoins(), 0);
    // Reading a missing balance gives 0 without creating the key.
    EXPECT_FALSE(Prefs().HasKey("TotalCoinsEarned"));
}

TEST_F(StoreManagerTest, AffordabilityAtTheExactPriceAndOneCoinShort) {
    Prefs().SetInt("FirstTimeEntry", 1);
    StoreManager& wallet = MakeWallet();
    Frames(1);
    wallet.SetTotalEarnedCoins(400);
    // Product 1 is the second price, 400, so a balance equal to the price is enough.
    EXPECT_TRUE(wallet.BuyCurrentProduct(1));
    EXPECT_EQ(wallet.GetTotalEarnedCoins(), 400);  // asking charges nothing
    wallet.SetTotalEarnedCoins(399);
    EXPECT_FALSE(wallet.BuyCurrentProduct(1));
}

TEST_F(StoreManagerTest, BalanceWritesAreNotFlushedByTheWallet) {
    Prefs().SetInt("FirstTimeEntry", 1);
    StoreManager& wallet = MakeWallet();
    Frames(1);
    // Saving first clears the writes already waiting, so anything pending afterwards comes from
    // the balance change.
    Prefs().Save();
    wallet.SetTotalEarnedCoins(42);
    EXPECT_TRUE(Prefs().hasPending());
    EXPECT_EQ(Prefs().GetInt("TotalCoinsEarned"), 42);
}

TEST_F(StoreManagerTest, SecondWalletKeepsTheFirstRegistered) {
    StoreManager& first = MakeWallet();
    MakeWallet();
    EXPECT_EQ(StoreManager::storeManager.get(), &first);
}

TEST_F(StoreManagerTest, BalanceLabelShowsAtOnceAndRefreshesWithinHalfASecond) {
    Prefs().SetInt("FirstTimeEntry", 1);
    StoreManager& wallet = MakeWallet();
    wallet.SetTotalEarnedCoins(70);
    auto& labelObj = engine::CreateGameObject("CoinsLabel");
    auto& text = labelObj.AddComponent<engine::Text>();
    // The label reads the balance when it is activated, so it stays inactive until CurrencyText is
    // set.
    labelObj.SetActive(false);
    auto& label = labelObj.AddComponent<CurrenyUpdateUIHandler>();
    label.CurrencyText = &text;
    labelObj.SetActive(true);
    EXPECT_EQ(text.text(), "70");  // shown on activation, not a frame later

    wallet.SetTotalEarnedCoins(95);
    Seconds(0.5);
    EXPECT_EQ(text.text(), "95");

    // Hidden, it stops refreshing; shown again, it is current at once.
    labelObj.SetActive(false);
    wallet.SetTotalEarnedCoins(10);
    Seconds(1);
    EXPECT_EQ(text.text(), "95");
    labelObj.SetActive(true);
    EXPECT_EQ(text.text(), "10");
}

}  // namespace
}  // namespace game::testing
