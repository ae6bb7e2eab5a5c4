/*
 * Runs the win panel on top of the shared result-panel flow. Opening goes through Open, which pays
 * what Payment returns and binds restart and home; only the next button is added here. A click
 * just records the choice and starts the closing, and the change of level waits for OnDisable.
 */
#include "game/gameplay/LevelCompleteMenuUIHandler.h"

#include "engine/ui/Button.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/menus/StoreManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/SoundManager.h"

namespace game {

int LevelCompleteMenuUIHandler::Payment() const {
    StoreManager* wallet = StoreManager::storeManager.get();
    return wallet ? wallet->GetRewardOfLevel(GameConstants::CurrentLevel) : 0;
}

void LevelCompleteMenuUIHandler::OnEnable() {
    Open();
    Bind(NextBtn, [this] {
        ClickSound();
        ClearOutcomeFlags();
        isNext = true;
        StartScaleOut();
    });
}

void LevelCompleteMenuUIHandler::OnDisable() {
    if (CloseToRestartOrHome()) return;
    if (isNext) {
        isNext = false;
        ShowLoadingScreen();
        DestroyCurrentLevel();
        const int unlocked = GameConstants::StoredLevelsUnlocked();
        // With 5 levels, winning level 3 moves on to level 4, but winning level 4 shows the main
        // menu, since 4 + 1 is not below 5.
        if (unlocked > GameConstants::TotalLevelsInGame ||
            GameConstants::CurrentLevel + 1 >= GameConstants::TotalLevelsInGame) {
            if (MenuHandler* shell = MenuHandler::menuHandler.get()) shell->DisplayMainMenu();
        } else {
            // Raised before SpawnLevel, which creates the level this index names.
            GameConstants::CurrentLevel += 1;
            if (GameplayHandler* session = CurrentSession()) session->SpawnLevel();
            // The win stopped the music; the next level plays it as any level does.
            if (SoundManager* sound = SoundManager::soundManager.get())
                sound->ResumeGameplayMusic(kGameplayMusicIntensity);
        }
    }
}

}  // namespace game
