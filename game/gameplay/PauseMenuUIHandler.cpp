/*
 * Runs the pause panel, whose sliders change the player's options at once and whose buttons act
 * only when the panel closes. Start subscribes to the sliders; each OnEnable then puts the stored
 * values on them and binds the buttons. Restart and home set a flag and start the closing, and
 * OnDisable reads that flag to replace the level or leave for the main menu. Resume sets no flag,
 * so the level is left alone.
 */
#include "game/gameplay/PauseMenuUIHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ResultPanel.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/PlayerOptions.h"
#include "game/shell/SoundManager.h"

namespace game {

void PauseMenuUIHandler::Start() {
    // The callbacks test this reference first, so a slider change that arrives after the panel has
    // gone is dropped.
    const engine::Ref<PauseMenuUIHandler> self = this;
    if (engine::Slider* d = DifficultySlider.get())
        d->onValueChanged.Subscribe([self](float v) {
            if (!self) return;
            ClickSound();
            // Rounded, then held to 0 to 2: 1.6 gives 2, and 2.7 rounds to 3 and is held at 2.
            PlayerOptions::SetDifficulty(static_cast<PlayerOptions::Difficulty>(
                std::clamp(static_cast<int>(std::lround(v)), 0, 2)));
        });
    if (engine::Slider* s = GameSpeedSlider.get())
        s->onValueChanged.Subscribe([self](float v) {
            if (!self) return;
            ClickSound();
            const auto& speeds = PlayerOptions::kGameSpeeds;
            PlayerOptions::SetGameSpeed(speeds[static_cast<size_t>(
                std::clamp(std::lround(v), 0L, static_cast<long>(speeds.size()) - 1))]);
        });
}

void PauseMenuUIHandler::OnEnable() {
    // Set without notifying, since the subscribed callback would play a click and store the value
    // again.
    if (engine::Slider* d = DifficultySlider.get())
        d->SetValueWithoutNotify(static_cast<float>(PlayerOptions::difficulty()));
    if (engine::Slider* s = GameSpeedSlider.get()) {
        const auto& speeds = PlayerOptions::kGameSpeeds;
        // Finds the stored speed by exact comparison; a speed that is not in the table leaves the
        // slider where it was.
        for (size_t i = 0; i < speeds.size(); ++i)
            if (speeds[i] == PlayerOptions::gameSpeed())
                s->SetValueWithoutNotify(static_cast<float>(i));
    }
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
        // Cleared on use, so a later close by resume does not restart again.
        isRestart = false;
        ShowLoadingScreen();
        // Must come before SpawnLevel: it destroys whichever level is current, which afterwards
        // would be the new one.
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
