#include "game/gameplay/LevelCompleteMenuUIHandler.h"

#include "engine/ui/Button.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

int LevelCompleteMenuUIHandler::Payment() const {
    StoreManager* wallet = StoreManager::storeManager.get();
    return wallet ? wallet->GetRewardOfLevel(GameConstants::CurrentLevel) : 0;
}

void LevelCompleteMenuUIHandler::OnEnable() {
    StartCoroutine("ScaleIn", ScaleIn([this] { StartCoroutine("CountUp", CountUp()); }));
    Pay();  // the full reward on every win, also of a level won before
    Bind(NextBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        isNext = true;
        StartScaleOut();
    });
    Bind(RestartBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        GameConstants::LoaderScene = 0;
        StartScaleOut();
        isRestart = true;
    });
    Bind(HomeBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        GameConstants::LoaderScene = 1;
        if (GameManager* gm = GameManager::gameManager.get())
            gm->ChangeGameState(GameManager::GameState::MainMenu);
        isHome = true;
        StartScaleOut();
    });
}

void LevelCompleteMenuUIHandler::OnDisable() {
    if (isRestart) {
        isRestart = false;
        DestroyCurrentLevel();
        GoThroughLoaderScene();
    } else if (isHome) {
        isHome = false;
        DestroyCurrentLevel();
        if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
        GoThroughLoaderScene();
    } else if (isNext) {
        isNext = false;
        ShowLoadingScreen();
        DestroyCurrentLevel();
        const int unlocked = GameConstants::ReturnIntPrefsData(GameConstants::LevelsUnlockedPrefs,
                                                               GameConstants::TotalLevelsUnlocked);
        if (unlocked > GameConstants::TotalLevelsInGame ||
            GameConstants::CurrentLevel + 1 >= GameConstants::TotalLevelsInGame) {
            if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
        } else {
            GameConstants::CurrentLevel += 1;
            if (GameplayHandler* session = CurrentSession()) session->SpawnLevel();
        }
    }
}

}  // namespace game
