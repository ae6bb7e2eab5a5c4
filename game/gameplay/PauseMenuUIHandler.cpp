#include "game/gameplay/PauseMenuUIHandler.h"

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ResultPanel.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/SoundManager.h"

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
        // The same level again, in the same screen: its cut-scenes play as authored. A result
        // screen the pause menu was opened over goes with the level it belonged to.
        if (GameplayHandler* session = CurrentSession()) {
            for (engine::GameObject* panel :
                 {session->LevelCompleteMenu.get(), session->LevelFailMenu.get()})
                if (ResultPanel* result = panel ? panel->GetComponent<ResultPanel>() : nullptr;
                    result && panel->activeSelf())
                    result->Dismiss();
            session->SpawnLevel();
        }
        // A win stopped the music; the new level plays it as any level does.
        if (SoundManager* sound = SoundManager::soundManager.get())
            sound->ResumeGameplayMusic(kGameplayMusicIntensity);
    } else if (isHome) {
        isHome = false;
        ShowLoadingScreen();
        DestroyCurrentLevel();
        if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
    }
}

}  // namespace game
