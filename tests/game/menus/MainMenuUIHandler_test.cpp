/*
 * Checks the main menu as the hub of the menu shell: it finds its neighbouring screens, swaps
 * itself for one of them on a button's action, and ends a gameplay session when the player comes
 * back. The fixture boots the real content to scene 1, and Menu looks the handler up afresh
 * because the shell can destroy and respawn the whole menu canvas. Screen changes are judged by
 * the game manager's current and previous state together with the objects' active flags.
 */
#include "game/menus/MainMenuUIHandler.h"

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameState = GameManager::GameState;

// The game's content launched without a splash video, up to the main menu.
class MainMenuTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    }
    MainMenuUIHandler& Menu() {
        auto found = engine::Automation::FindAll("MainMenuCanvas/Main Menu");
        EXPECT_EQ(found.size(), 1u);
        return *found[0]->GetComponent<MainMenuUIHandler>();
    }
    GameManager& gm() { return *GameManager::gameManager; }
};

TEST_F(MainMenuTest, FindsItsSiblingScreensByName) {
    MainMenuUIHandler& menu = Menu();
    const std::vector<std::pair<engine::GameObject*, const char*>> siblings = {
        {menu.LevelSelection.get(), "Level Selection"},
        {menu.Shop.get(), "Shop"},
        {menu.Settings.get(), "Settings"},
        {menu.CharacterSelection.get(), "Character Selection"},
    };
    for (const auto& [object, name] : siblings) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->name(), name);
        // A shared parent proves that the reference points into this menu's own canvas and not at
        // an object of the same name elsewhere.
        EXPECT_EQ(object->transform().parent(), menu.transform().parent());
        EXPECT_FALSE(object->activeSelf()) << name << " starts hidden";
    }
    EXPECT_NE(menu.PlayBtn.get(), nullptr);
    EXPECT_NE(menu.SettingsBtn.get(), nullptr);
}

TEST_F(MainMenuTest, EachScreenButtonShowsItsScreenRecordsItsStateAndHidesTheMenu) {
    struct Case {
        // A pointer to member lets one loop body run the different actions on whichever menu
        // instance is alive at the time.
        void (MainMenuUIHandler::*action)();
        const char* screen;
        GameState state;
    };
    const std::vector<Case> cases = {
        {&MainMenuUIHandler::SettingsAction, "Settings", GameState::GameSettings},
        {&MainMenuUIHandler::ShopAction, "Shop", GameState::Shop},
        {&MainMenuUIHandler::CharacterSelectionAction, "Character Selection",
         GameState::CharacterSelection},
    };
    for (const Case& c : cases) {
        // Fetched again in each round, since the previous round destroyed the canvas that held the
        // last menu.
        MainMenuUIHandler& menu = Menu();
        (menu.*c.action)();
        EXPECT_EQ(gm().CurrentState, c.state) << c.screen;
        // A fresh menu must have set the state back to MainMenu, or the second case would see the
        // first case's screen as the previous state.
        EXPECT_EQ(gm().PreviousState, GameState::MainMenu) << c.screen;
        EXPECT_TRUE(engine::Automation::FindAll(std::string("MainMenuCanvas/") + c.screen)[0]
                        ->activeSelf());
        EXPECT_FALSE(menu.gameObject().activeSelf());
        // A fresh screen for the next case.
        engine::Destroy(MenuHandler::menuHandler->SpawnedMainMenu.get());
        MenuHandler::menuHandler->DisplayMainMenu();
        Frames(1);
    }
}

TEST_F(MainMenuTest, AReturnFromGameplayClearsTheFlagOnlyOnceTheLoadingScreenHasGone) {
    Seconds(3.6);
    EXPECT_FALSE(GameConstants::isInGameplay) << "launch: no return from gameplay";
    MenuHandler::menuHandler->StartGameplay();
    // Waiting out this loading screen first makes sure that the one seen below belongs to the
    // return.
    Seconds(3.6);  // the loading screen closes during gameplay
    ASSERT_TRUE(GameConstants::isInGameplay);

    MenuHandler::menuHandler->DisplayMainMenu();
    // Still inside the loading time; with the 1.7 s that follow, 3.6 s have passed, the same wait
    // that outlasted the earlier loading screens.
    Seconds(1.9);
    EXPECT_TRUE(gm().isLoading);
    EXPECT_TRUE(GameConstants::isInGameplay) << "the routine waits for the loading screen";
    Seconds(1.7);
    EXPECT_FALSE(gm().isLoading);
    EXPECT_FALSE(GameConstants::isInGameplay);
}

}  // namespace
}  // namespace game::testing
