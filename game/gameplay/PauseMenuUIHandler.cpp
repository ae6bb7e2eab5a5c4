#include "game/gameplay/PauseMenuUIHandler.h"

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ResultPanel.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

void PauseMenuUIHandler::OnEnable() {
    StartCoroutine("ScaleIn", ScaleIn({}));
    Bind(ResumeBtn, [this] {
        ClickSound();
        StartScaleOut();
    });
    Bind(RestartBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        isRestart = true;
        StartScaleOut();
    });
    Bind(HomeBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        if (GameManager* gm = GameManager::gameManager.get())
            gm->ChangeGameState(GameManager::GameState::MainMenu);
        isHome = true;
        StartScaleOut();
    });
}

void PauseMenuUIHandler::OnDisable() {
    if (isRestart) {
        isRestart = false;
        ShowLoadingScreen();
        DestroyCurrentLevel();
        // The same level again, in the same screen: its cut-scenes play as authored.
        if (GameplayHandler* session = CurrentSession()) session->SpawnLevel();
    } else if (isHome) {
        isHome = false;
        ShowLoadingScreen();
        DestroyCurrentLevel();
        if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
    }
}

}  // namespace game
