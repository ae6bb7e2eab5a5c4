/*
 * Links the level screen to the menu shell, which starts the run and sets up the level buttons. A
 * chosen level travels through GameConstants::CurrentLevel; the unlocked count lives in
 * GameConstants and is saved there too. A waiting routine watches the stored count to retire the
 * rewarded button.
 */
#include "game/menus/LevelSelectionUIHandler.h"

#include "engine/ui/Button.h"
#include "game/menus/MenuScreens.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

void LevelSelectionUIHandler::Awake() {
    MainMenu = MenuScreens::Sibling(*this, "Main Menu");
}

void LevelSelectionUIHandler::Start() {
    MenuScreens::OnClick(BackBtn, this, &LevelSelectionUIHandler::BackAction);
    CheckLevelsUnlockedState();
    InitLevelSelection();
}

void LevelSelectionUIHandler::BackAction() {
    MenuScreens::ClickSound();
    if (engine::GameObject* menu = MainMenu.get()) menu->SetActive(true);
    MenuScreens::ChangeState(GameManager::GameState::MainMenu);
    gameObject().SetActive(false);
}

void LevelSelectionUIHandler::PlayLevel(int Level) {
    // Set before the shell starts the run, so that the level is in place by then.
    GameConstants::CurrentLevel = Level;
    if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->StartGameplay();
}

// Going from 3 to 4, say, the count is raised and saved first, and only then are the buttons set
// up again.
void LevelSelectionUIHandler::UnlockNextLevel() {
    GameConstants::TotalLevelsUnlocked += 1;
    GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs,
                                 GameConstants::TotalLevelsUnlocked);
    InitLevelSelection();
}

void LevelSelectionUIHandler::InitLevelSelection() {
    if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->InitLevelSelection();
}

void LevelSelectionUIHandler::CheckLevelsUnlockedState() {
    StartCoroutine("CheckLevelsUnlockedState", CheckLevelsUnlockedStateRoutine());
}

engine::Routine LevelSelectionUIHandler::CheckLevelsUnlockedStateRoutine() {
    // At least, not only equal: a win of the last house stores 11, and a video watched then
    // would unlock nothing.
    co_await engine::WaitUntil(
        [] { return GameConstants::StoredLevelsUnlocked() >= GameConstants::TotalLevelsInGame; });
    // Runs once and ends; nothing here shows the button again.
    if (engine::Button* rewarded = RewardedBtn.get()) rewarded->gameObject().SetActive(false);
}

}  // namespace game
