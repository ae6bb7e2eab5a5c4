/*
 * Swaps the main menu and the gameplay screen, each made from a template, and keeps the shared
 * button lists that other screens fill in. Awake picks the first screen from
 * GameConstants::Restart, which the loader scene sets before it loads this one. Both swaps run in
 * the same order: loading screen up, old screen destroyed, state changed, new screen created,
 * music started. InitLevelSelection works on the buttons that SetLevels handed over, so SetLevels
 * has to come first.
 */
#include "game/shell/MenuHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "game/ads/PosterAdsManager.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/SoundManager.h"

namespace game {

namespace {
void ShowLoadingScreen() {
    if (engine::TemplateRef loading = engine::Resources::Load("Loading-Screen"))
        engine::Instantiate(*loading);
}

void ChangeState(GameManager::GameState state) {
    if (GameManager* gm = GameManager::gameManager.get()) gm->ChangeGameState(state);
}

void ShowPosterAd() {
    if (PosterAdsManager* posters = PosterAdsManager::posterads.get()) posters->ShowPosterAd();
}
}  // namespace

void MenuHandler::Awake() {
    // The reference reads as null once an earlier handler's object is gone, so the handler of a
    // reloaded scene can take its place.
    if (!menuHandler) menuHandler = this;
    if (GameConstants::Restart != 1) {
        DisplayMainMenu();
        return;
    }
    // The request counts once. Left at 1, it would send the next load of this scene into a level
    // as well.
    GameConstants::Restart = 0;
    StartGameplay();
    // A restarted level skips its opening cut-scenes. The level exists by now: creating the
    // gameplay screen created it, and its timeline only starts before its first frame.
    GameplayHandler* session = gameplayHandler.get();
    if (LevelManager* level = session ? session->CurrentSpawnedLevel() : nullptr)
        level->ContainsCutScene = false;
}

void MenuHandler::DisplayMainMenu() {
    ShowLoadingScreen();
    if (engine::GameObject* gameplay = SpawnedGameplay.get()) engine::Destroy(gameplay);
    ChangeState(GameManager::GameState::MainMenu);
    if (MainMenuCanvas)
        SpawnedMainMenu =
            &engine::Instantiate(*MainMenuCanvas, transform().position(), engine::math::Identity());
    else
        engine::Log::Warning("MenuHandler: no MainMenuCanvas template; the main menu is not shown");
    ShowPosterAd();
    if (SoundManager* sound = SoundManager::soundManager.get()) sound->PlayMainMenuMusic(1.0f);
}

void MenuHandler::StartGameplay() {
    ShowLoadingScreen();
    if (engine::GameObject* menu = SpawnedMainMenu.get()) engine::Destroy(menu);
    // The state changes before the screen is created, so the screen's own start-up code already
    // finds Gameplay as the current state.
    ChangeState(GameManager::GameState::Gameplay);
    if (GameplayCanvas)
        SpawnedGameplay =
            &engine::Instantiate(*GameplayCanvas, transform().position(), engine::math::Identity());
    else
        engine::Log::Warning(
            "MenuHandler: no GameplayCanvas template; the gameplay screen is not shown");
    if (SoundManager* sound = SoundManager::soundManager.get())
        sound->PlayGameplayMusic(kGameplayMusicIntensity);
}

void MenuHandler::InitLevelSelection() {
    GameConstants::TotalLevelsUnlocked = GameConstants::StoredLevelsUnlocked();
    // Only ever enables: the buttons of locked levels keep what the template gave them.
    for (int i = 0; i < GameConstants::TotalLevelsUnlocked; ++i) {
        // The stored count may exceed what exists: with 12 levels unlocked but 10 buttons, the
        // loop stops at index 10 before it reads past the list. An empty list enables nothing.
        if (i >= GameConstants::TotalLevelsInGame || i >= static_cast<int>(Levels.size())) break;
        if (engine::Button* level = Levels[static_cast<size_t>(i)].get())
            level->SetInteractable(true);
    }
}

void MenuHandler::hideButtons() {
    for (auto& b : gpButtons)
        if (engine::GameObject* o = b.get()) o->SetActive(false);
}

void MenuHandler::showButtons() {
    for (auto& b : gpButtons)
        if (engine::GameObject* o = b.get()) o->SetActive(true);
}

void MenuHandler::SetLevelSelectionUI(
    engine::Ref<LevelSelectionUIHandler> levelSelectionUIHandler) {
    LevelSelectionUI = levelSelectionUIHandler;
}

void MenuHandler::SetLevels(std::vector<engine::Ref<engine::Button>> AllLevels) {
    Levels = std::move(AllLevels);
}

}  // namespace game
