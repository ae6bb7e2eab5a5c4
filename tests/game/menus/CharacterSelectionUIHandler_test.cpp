/*
 * Drives the character selection screen inside the booted menu scene and checks it against the
 * character traits, the coin wallet and the preference store. Open goes through the main menu's
 * own action, so a test reaches the screen as a player does. Tests that need other prices, coins
 * or unlock flags set them after SetUp and before Open, so the screen starts from them. Browsing,
 * selecting and unlocking are then called on the handler and read back from its buttons and labels
 * and from those stores.
 */
#include "game/menus/CharacterSelectionUIHandler.h"

#include <set>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/SelectedCharacterTraits.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

class CharacterSelectionTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The choice is static and outlives a test in the same process: the test that selects
        // character 2 leaves it at 2, so it goes back to 0 here.
        GameConstants::CurrentSelectedCharacter = 0;
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
        Frames(1);  // the wallet's welcome grant
    }
    CharacterSelectionUIHandler& Open() {
        auto menus = engine::Automation::FindAll("MainMenuCanvas/Main Menu");
        EXPECT_EQ(menus.size(), 1u);
        menus[0]->GetComponent<MainMenuUIHandler>()->CharacterSelectionAction();
        Frames(1);
        return *engine::Automation::FindAll("MainMenuCanvas/Character Selection")[0]
                    ->GetComponent<CharacterSelectionUIHandler>();
    }
    static SelectedCharacterTraits& Traits() { return *SelectedCharacterTraits::CharacterTraits; }
    static StoreManager& Wallet() { return *StoreManager::storeManager; }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
    static bool ModelShown(int i) {
        return Traits()
            ._CharacterAttributes[static_cast<size_t>(i)]
            .CharacterObjectReference->activeSelf();
    }
};

TEST_F(CharacterSelectionTest, FiveCharactersPricedAsTheWalletChargesWithOnlyTheFirstOnStage) {
    SelectedCharacterTraits& traits = Traits();
    ASSERT_EQ(traits.CharacterCount(), 5);
    ASSERT_EQ(Wallet().CostOfProduct.size(), 5u);
    // A set drops duplicates, so five entries at the end prove that no two characters share a
    // name.
    std::set<std::string> names;
    for (int i = 0; i < traits.CharacterCount(); ++i) {
        // Label price and wallet cost are kept in separate tables; changing one without the other
        // fails here, at the index printed.
        EXPECT_EQ(traits.ReturnCharacterPrice(i), Wallet().ReturnCostOfProduct(i)) << i;
        EXPECT_FALSE(traits.ReturnCharacterInfo(i).empty()) << i;
        names.insert(traits.ReturnCharacterName(i));
        EXPECT_EQ(ModelShown(i), i == 0) << i;
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_FALSE(traits.SelectionCamera->activeSelf());
    EXPECT_FALSE(MenuHandler::menuHandler->CharacterSelection->activeSelf());
}

TEST_F(CharacterSelectionTest, BackKeepsTheChoiceSelectRecordsItAndReopeningKeepsTheCharacter) {
    // The unlock key ends in the character's index. It is stored before Open so that two steps
    // right, from 0 to 2, land on a character offering Select.
    engine::PreferenceStore::instance()->SetInt("UnlockedCharacter2", 1);
    CharacterSelectionUIHandler* screen = &Open();
    screen->RightAction();
    screen->RightAction();
    EXPECT_EQ(screen->GetCurrentSelectedCharacter(), 2);
    EXPECT_TRUE(Shown(screen->SelectBtn)) << "character 2 is bought";
    screen->BackAction();
    EXPECT_EQ(GameConstants::CurrentSelectedCharacter, 0);
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameManager::GameState::MainMenu);
    EXPECT_FALSE(MenuHandler::menuHandler->CharacterSelection->activeSelf());

    screen = &Open();
    // The browsing position survives Back although the recorded choice is still 0; that choice
    // moves to 2 only with SelectAction below.
    EXPECT_EQ(screen->GetCurrentSelectedCharacter(), 2);
    EXPECT_TRUE(ModelShown(2));
    EXPECT_FALSE(ModelShown(0));
    EXPECT_EQ(screen->CharacterName->text(), Traits().ReturnCharacterName(2));
    screen->SelectAction();
    EXPECT_EQ(GameConstants::CurrentSelectedCharacter, 2);
    EXPECT_FALSE(Traits().SelectionCamera->activeSelf());
}

TEST_F(CharacterSelectionTest, TheLabelShowsItsOwnPriceWhileTheWalletChargesItsCost) {
    // The two amounts are made to differ. The label shows 999, more than the 450 coins held, yet
    // the purchase goes through and leaves 50, so the wallet took its own cost of 400.
    Traits()._CharacterAttributes[1].CharacterPrice = 999;
    Wallet().SetTotalEarnedCoins(450);
    CharacterSelectionUIHandler& screen = Open();
    screen.RightAction();
    EXPECT_EQ(screen.CharacterCost->text(), "999");
    screen.UnlockAction();
    EXPECT_EQ(screen.CurrencyAfterDeductions, 50);
    EXPECT_EQ(Wallet().GetTotalEarnedCoins(), 50);
    EXPECT_EQ(engine::PreferenceStore::instance()->GetInt("UnlockedCharacter1", 0), 1);
    EXPECT_EQ(engine::PreferenceStore::instance()->GetInt("UnlockedCharacter0", 0), 0);
    EXPECT_TRUE(Shown(screen.SelectBtn));
    EXPECT_FALSE(Shown(screen.UnlockCharacterBtn));
}

TEST_F(CharacterSelectionTest, WithASingleCharacterBothArrowsAreHidden) {
    // Both tables shrink together to keep their indices matched. Index 0 is then both the first
    // and the last character, leaving neither arrow anywhere to go.
    Traits()._CharacterAttributes.resize(1);
    Wallet().CostOfProduct.resize(1);
    CharacterSelectionUIHandler& screen = Open();
    EXPECT_FALSE(Shown(screen.LeftBtn));
    EXPECT_FALSE(Shown(screen.RightBtn));
}

}  // namespace
}  // namespace game::testing
