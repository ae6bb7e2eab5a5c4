/*
 * Checks how the stored count of unlocked levels becomes enabled buttons on the level selection
 * screen, and how that count grows and a level starts from there. The count lives in two places,
 * the preference store and the static GameConstants::TotalLevelsUnlocked, and the screen brings
 * them together when it opens. A test therefore writes the store first, calls Open, and compares
 * the row of buttons with FirstOpen. The offer of a reward video depends on the same count and
 * goes once there is nothing left to unlock.
 */
#include "game/menus/LevelSelectionUIHandler.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

// The game's content launched without a splash video, up to the main menu, with the level
// selection screen opened from it.
class LevelSelectionTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    }
    static void StoreUnlocked(int count) {
        engine::PreferenceStore::instance()->SetInt(GameConstants::LevelsUnlockedPrefs, count);
    }
    LevelSelectionUIHandler& Open() {
        auto menus = engine::Automation::FindAll("MainMenuCanvas/Main Menu");
        EXPECT_EQ(menus.size(), 1u);
        menus[0]->GetComponent<MainMenuUIHandler>()->LevelSelectionAction();
        Frames(1);  // the screen's first frame: handlers, routine, buttons
        auto screens = engine::Automation::FindAll("MainMenuCanvas/Level Selection");
        EXPECT_EQ(screens.size(), 1u);
        return *screens[0]->GetComponent<LevelSelectionUIHandler>();
    }
    // Reads the buttons in level order; an unset reference counts as a closed level instead of
    // being dereferenced.
    static std::vector<bool> Interactable(const LevelSelectionUIHandler& screen) {
        std::vector<bool> out;
        for (const auto& b : screen.Levels) out.push_back(b && b->interactable());
        return out;
    }
    // The expected row: the first n levels open, the rest closed. n is capped at the number of
    // levels, so 11 would give the same row as 10.
    static std::vector<bool> FirstOpen(int n) {
        std::vector<bool> out(GameConstants::TotalLevelsInGame, false);
        for (int i = 0; i < n && i < GameConstants::TotalLevelsInGame; ++i)
            out[static_cast<size_t>(i)] = true;
        return out;
    }
};

TEST_F(LevelSelectionTest, TheMenuShellHoldsTheScreenAndItsTenButtons) {
    LevelSelectionUIHandler& screen = Open();
    MenuHandler& shell = *MenuHandler::menuHandler;
    EXPECT_EQ(shell.LevelSelectionUI.get(), &screen);
    ASSERT_EQ(screen.Levels.size(), static_cast<size_t>(GameConstants::TotalLevelsInGame));
    ASSERT_EQ(shell.Levels.size(), screen.Levels.size());
    for (size_t i = 0; i < screen.Levels.size(); ++i) {
        // Shell and screen must hold the very same button objects, not equal copies, so pointers
        // are compared.
        EXPECT_EQ(shell.Levels[i].get(), screen.Levels[i].get()) << i;
        EXPECT_EQ(screen.Levels[i]->gameObject().name(), "Levels" + std::to_string(i));
    }
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameManager::GameState::LevelSelection);
}

TEST_F(LevelSelectionTest, StoredCountsEnableTheirButtonsAndTenOrMoreHideTheVideo) {
    // A marker outside the stored values under test, since 0 and -5 are cases of their own. It
    // means the key is absent, which differs from a stored 0.
    constexpr int kNothing = -1000;  // a fresh install
    struct Case {
        int stored;
        int enabled;  // also the in-memory count afterwards
        bool videoShown;
    };
    const std::vector<Case> cases = {
        {kNothing, 1, true},
        {3, 3, true},
        {9, 9, true},
        {10, 10, false},
        // after the last house is won: every house is open, a video would unlock nothing
        {11, 10, false},
        // a damaged store: the first house stays open
        {0, 1, true},
        {-5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        // The static count keeps the previous case's value, so it is reset along with the key;
        // otherwise a case could pass on what the one before it left behind.
        GameConstants::TotalLevelsUnlocked = 1;
        engine::PreferenceStore::instance()->DeleteKey(GameConstants::LevelsUnlockedPrefs);
        if (c.stored != kNothing) StoreUnlocked(c.stored);
        // A fresh main-menu screen for each case.
        engine::Destroy(MenuHandler::menuHandler->SpawnedMainMenu.get());
        MenuHandler::menuHandler->DisplayMainMenu();
        Frames(1);
        LevelSelectionUIHandler& screen = Open();
        Frames(2);
        EXPECT_EQ(Interactable(screen), FirstOpen(c.enabled));
        // The count in memory is not capped: a stored 11 stays 11 while ten buttons are enabled.
        // Zero, negative and absent values become 1.
        EXPECT_EQ(GameConstants::TotalLevelsUnlocked, c.stored > 0 ? c.stored : 1);
        EXPECT_EQ(screen.RewardedBtn->gameObject().activeSelf(), c.videoShown);
    }
}

TEST_F(LevelSelectionTest, UnlockNextLevelFromThreeOpensTheFourthAtOnceAndStoresIt) {
    StoreUnlocked(3);
    LevelSelectionUIHandler& screen = Open();
    ASSERT_EQ(Interactable(screen), FirstOpen(3));
    // Moves the count from 3 to 4 in memory and in the store, and enables the fourth button within
    // the same call.
    screen.UnlockNextLevel();
    EXPECT_EQ(GameConstants::TotalLevelsUnlocked, 4);
    EXPECT_EQ(engine::PreferenceStore::instance()->GetInt(GameConstants::LevelsUnlockedPrefs, 0),
              4);
    EXPECT_EQ(Interactable(screen), FirstOpen(4)) << "no frame needed";
}

TEST_F(LevelSelectionTest, TheVideoGoesOnceTheLastLevelIsUnlockedFromTheScreen) {
    StoreUnlocked(9);
    LevelSelectionUIHandler& screen = Open();
    Frames(2);
    ASSERT_TRUE(screen.RewardedBtn->gameObject().activeSelf());
    screen.UnlockNextLevel();
    // Unlike the level buttons, the video button is given a frame to react to the new count, here
    // 9 + 1 = 10.
    Frames(1);
    EXPECT_FALSE(screen.RewardedBtn->gameObject().activeSelf());
    EXPECT_EQ(Interactable(screen), FirstOpen(10));
}

TEST_F(LevelSelectionTest, PlayLevelStartsThatLevelWhateverIsUnlocked) {
    LevelSelectionUIHandler& screen = Open();
    // No count is stored in this test, so level 4 is not among the unlocked ones: PlayLevel does
    // not check, and the disabled buttons are what keep a player out.
    screen.PlayLevel(4);
    EXPECT_EQ(GameConstants::CurrentLevel, 4);
    EXPECT_EQ(GameManager::gameManager->CurrentState, GameManager::GameState::Gameplay);
    // The menu canvas is looked for after a frame, once its removal has taken effect.
    Frames(1);
    EXPECT_TRUE(engine::Automation::FindAll("MainMenuCanvas").empty());
}

}  // namespace
}  // namespace game::testing
