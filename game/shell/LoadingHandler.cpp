#include "game/shell/LoadingHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/MenuHandler.h"

namespace game {

void LoadingHandler::OnEnable() {
    open_.push_back(this);
    StartCoroutine("LoadingScreen", LoadingScreen());
}

engine::Routine LoadingHandler::LoadingScreen() {
    if (GameManager* gm = GameManager::gameManager.get()) gm->isLoading = true;
    // On the UI clock: the level's game speed does not keep the screen up longer.
    co_await engine::WaitForUISeconds(engine::Random::Range(kMinSeconds, kMaxSeconds));
    GameManager* gm = GameManager::gameManager.get();
    if (gm && gm->PreviousState == GameManager::GameState::Initialization_VideoSplash) {
        if (MenuHandler* menu = MenuHandler::menuHandler.get()) menu->DisplayMainMenu();
    }
    gameObject().SetActive(false);
}

void LoadingHandler::OnDisable() {
    // Screens of a world torn down without the callback read as null and go too.
    std::erase_if(open_, [this](const engine::Ref<LoadingHandler>& h) { return !h || h == this; });
    if (GameManager* gm = GameManager::gameManager.get()) {
        gm->isLoading = !open_.empty();
        if (gm->CurrentState == GameManager::GameState::Gameplay)
            GameConstants::isInGameplay = true;
    }
    engine::Platform::UnloadUnusedAssets();
    engine::Destroy(gameObject());  // each copy is used once
}

}  // namespace game
