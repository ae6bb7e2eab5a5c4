/*
 * Boots the game's real content to the main scene and checks how MenuHandler swaps screens. Each
 * test starts with the main menu just displayed and its loading screen still up, then calls the
 * handler directly or goes through the loader scene. The results are read from the object tree,
 * from GameManager's current and previous state and from the Spawned references. Removed screens
 * are looked for only after a frame has run. The remaining tests cover the in-level buttons, the
 * unlocking of levels and a missing loading screen.
 */
#include "game/shell/MenuHandler.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/shell/GameManager.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

// The game's own content, launched as a player launches it.
class MenuHandlerTest : public ShellTest {
  protected:
    // Content has to be registered before the boot, which loads its scenes.
    void SetUp() override {
        ShellTest::SetUp();
        content::RegisterAutomation();
        content::RegisterContent();
        // The brand splash video plays first (a few seconds).
        BootToMainScene(60 * 10);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // menu() without checking the reference for null.
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
        ASSERT_NE(MenuHandler::menuHandler.get(), nullptr);
    }
    size_t Count(const std::string& path) { return engine::Automation::FindAll(path).size(); }
    MenuHandler& menu() { return *MenuHandler::menuHandler; }
    GameManager& gm() { return *GameManager::gameManager; }
};

TEST_F(MenuHandlerTest, LaunchShowsTheMainMenuUnderALoadingScreen) {
    EXPECT_EQ(gm().CurrentState, GameState::MainMenu);
    // With MainMenu also as the previous state, the closing loading screen does not display the
    // menu again; it does so only when the splash came before.
    EXPECT_EQ(gm().PreviousState, GameState::MainMenu);
    EXPECT_EQ(Count("MainMenuCanvas"), 1u);
    EXPECT_EQ(menu().SpawnedMainMenu.get(), engine::Automation::FindAll("MainMenuCanvas")[0]);
    EXPECT_EQ(Count("Loading-Screen"), 1u);
    EXPECT_TRUE(gm().isLoading);
    // Just beyond the 3.5 seconds that a loading screen can stay up.
    Seconds(3.6);
    EXPECT_EQ(Count("Loading-Screen"), 0u);
    EXPECT_FALSE(gm().isLoading);
    EXPECT_EQ(Count("MainMenuCanvas"), 1u) << "the screen is displayed once";
}

TEST_F(MenuHandlerTest, SwapsKeepAtMostOneScreen) {
    menu().StartGameplay();
    Frames(1);
    EXPECT_EQ(Count("MainMenuCanvas"), 0u);
    EXPECT_EQ(Count("GameplayCanvas"), 1u);
    // The reference must read null once its screen is gone, not keep pointing at the removed
    // canvas.
    EXPECT_EQ(menu().SpawnedMainMenu.get(), nullptr);
    EXPECT_EQ(gm().CurrentState, GameState::Gameplay);

    menu().DisplayMainMenu();
    Frames(1);
    EXPECT_EQ(Count("GameplayCanvas"), 0u);
    EXPECT_EQ(Count("MainMenuCanvas"), 1u);
    EXPECT_EQ(gm().CurrentState, GameState::MainMenu);
    EXPECT_EQ(gm().PreviousState, GameState::Gameplay);
    // One screen from the launch and one from each of the two swaps. Only two frames have passed
    // and a screen stays for at least two seconds, so none has closed yet.
    EXPECT_EQ(Count("Loading-Screen"), 3u) << "every swap is covered";
}

TEST_F(MenuHandlerTest, PlayPassesThroughLevelSelectionIntoGameplay) {
    // The handler sits on the canvas's child "Main Menu", not on the spawned root.
    auto* main = menu()
                     .SpawnedMainMenu->transform()
                     .Find("Main Menu")
                     ->gameObject()
                     .GetComponent<MainMenuUIHandler>();
    ASSERT_NE(main, nullptr);
    main->PlayAction();
    EXPECT_EQ(gm().CurrentState, GameState::Gameplay);
    // Gameplay is reached within the one call, so the previous state is the only trace of
    // LevelSelection here.
    EXPECT_EQ(gm().PreviousState, GameState::LevelSelection);
    Frames(1);
    EXPECT_EQ(Count("MainMenuCanvas"), 0u);
    EXPECT_EQ(Count("GameplayCanvas"), 1u);
}

TEST_F(MenuHandlerTest, RestartRequestStartsTheLevelAndAReturnHomeShowsTheMenu) {
    GameConstants::LoaderScene = 0;
    engine::SceneManager::LoadScene(2);
    // The loader scene takes one frame to be built and one to run; the third belongs to the main
    // scene that it loads.
    Frames(3);
    ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    // The loader set this to 1. Reading 0 shows that the main scene used the request up, so that
    // the return home below does not start the level again.
    EXPECT_EQ(GameConstants::Restart, 0);
    EXPECT_EQ(gm().CurrentState, GameState::Gameplay);
    EXPECT_NE(menu().SpawnedGameplay.get(), nullptr);
    EXPECT_EQ(Count("MainMenuCanvas"), 0u);

    GameConstants::LoaderScene = 1;
    engine::SceneManager::LoadScene(2);
    Frames(3);
    ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    EXPECT_EQ(gm().CurrentState, GameState::MainMenu);
    EXPECT_EQ(Count("MainMenuCanvas"), 1u);
    EXPECT_EQ(Count("GameplayCanvas"), 0u);
}

TEST_F(MenuHandlerTest, HideAndShowButtonsSwitchEveryInLevelButton) {
    auto& a = engine::CreateGameObject("PauseBtn");
    auto& b = engine::CreateGameObject("RewardeAdBTN");
    menu().gpButtons = {&a, nullptr, &b};  // a missing entry is skipped
    menu().hideButtons();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    menu().showButtons();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

// Levels count from 0, so a stored count of n enables buttons 0 to n - 1. The calls build on one
// another: the buttons keep their state from one InitLevelSelection to the next.
TEST_F(MenuHandlerTest, InitLevelSelectionOnlyEverEnablesTheUnlockedLevels) {
    std::vector<engine::Ref<engine::Button>> levels;
    for (int i = 0; i < GameConstants::TotalLevelsInGame; ++i) {
        auto found = engine::Automation::FindAll("Level Selection/Levels" + std::to_string(i));
        ASSERT_EQ(found.size(), 1u);
        levels.emplace_back(found[0]->GetComponent<engine::Button>());
        ASSERT_FALSE(levels.back()->interactable()) << "level buttons start locked";
    }
    menu().SetLevels(levels);
    auto enabled = [&] {
        int n = 0;
        for (auto& b : levels) n += b->interactable() ? 1 : 0;
        return n;
    };

    menu().InitLevelSelection();  // fresh install: the default is the in-memory 1
    EXPECT_EQ(GameConstants::TotalLevelsUnlocked, 1);
    EXPECT_EQ(enabled(), 1);
    EXPECT_TRUE(levels[0]->interactable());

    GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs, 3);
    menu().InitLevelSelection();
    EXPECT_EQ(enabled(), 3);
    // Count 3 enables levels 0, 1 and 2; index 3 is the first that stays locked.
    EXPECT_FALSE(levels[3]->interactable());

    // After the last level is won the store holds 11: exactly the ten buttons there are.
    GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs, 11);
    menu().InitLevelSelection();
    // The count itself is not cut down to ten; only the enabling stops at the last button.
    EXPECT_EQ(GameConstants::TotalLevelsUnlocked, 11);
    EXPECT_EQ(enabled(), 10);

    GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs, 2);
    menu().InitLevelSelection();
    EXPECT_EQ(enabled(), 10) << "a lower count disables nothing";
}

TEST_F(MenuHandlerTest, AMissingLoadingScreenIsNamedOnceAndTheSwapGoesOn) {
    // Lets the launch's own loading screen close first; otherwise it would still be counted below
    // and hold isLoading.
    Seconds(3.6);
    engine::Resources::Clear();  // no "Loading-Screen" any more
    // Earlier warnings are allowed for, so that just the one from this swap is measured.
    const size_t warningsBefore = Warnings().size();
    menu().StartGameplay();
    Frames(1);
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), warningsBefore + 1);
    EXPECT_NE(warnings.back().find("Loading-Screen"), std::string::npos);
    EXPECT_EQ(Count("Loading-Screen"), 0u);
    EXPECT_EQ(Count("GameplayCanvas"), 1u);
    EXPECT_EQ(gm().CurrentState, GameState::Gameplay);
    // No screen was created that could clear the flag later, so it must not be left set.
    EXPECT_FALSE(gm().isLoading);
}

}  // namespace
}  // namespace game::testing
