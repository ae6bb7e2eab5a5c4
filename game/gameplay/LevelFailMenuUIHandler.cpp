#include "game/gameplay/LevelFailMenuUIHandler.h"

#include "engine/ui/Button.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

int LevelFailMenuUIHandler::Payment() const {
    StoreManager* wallet = StoreManager::storeManager.get();
    return wallet ? wallet->GetRewardOfLevel(GameConstants::CurrentLevel) / 4 : 0;
}

void LevelFailMenuUIHandler::OnEnable() {
    StartCoroutine("ScaleIn", ScaleIn([this] { StartCoroutine("CountUp", CountUp()); }));
    Pay();  // every loss pays, also repeated losses of the same level
    Bind(RestartBtn, [this] {
        ClickSound();
        GameConstants::LoaderScene = 0;
        ClearOutcomeFlags();
        StartScaleOut();
        isRestart = true;
    });
    Bind(HomeBtn, [this] {
        ClickSound();
        GameConstants::LoaderScene = 1;
        ClearOutcomeFlags();
        if (GameManager* gm = GameManager::gameManager.get())
            gm->ChangeGameState(GameManager::GameState::MainMenu);
        isHome = true;
        StartScaleOut();
    });
}

void LevelFailMenuUIHandler::OnDisable() {
    if (isRestart) {
        isRestart = false;
        DestroyCurrentLevel();
        GoThroughLoaderScene();
    } else if (isHome) {
        isHome = false;
        DestroyCurrentLevel();
        if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
        GoThroughLoaderScene();
    }
}

}  // namespace game
