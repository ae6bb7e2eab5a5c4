/*
 * Keeps one record of the game state across scene loads and turns each change into an event and,
 * for some states, an advertisement request. Awake claims the shared reference for the first
 * instance, and other code reaches the manager through it. ChangeGameState moves the current state
 * into the previous one; the loading screen and the automation queries read that pair.
 * CreateDialoug stands apart from the state and builds a message popup from a template on demand.
 */
#include "game/shell/GameManager.h"

#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/ads/AdsManager.h"
#include "game/menus/DialougPopupHandler.h"

namespace game {

const char* GameManager::StateName(GameState state) {
    switch (state) {
        case GameState::Initialization_VideoSplash:
            return "Initialization_VideoSplash";
        case GameState::Loading:
            return "Loading";
        case GameState::MainMenu:
            return "MainMenu";
        case GameState::GameSettings:
            return "GameSettings";
        case GameState::LevelSelection:
            return "LevelSelection";
        case GameState::CharacterSelection:
            return "CharacterSelection";
        case GameState::Shop:
            return "Shop";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::LevelPaused:
            return "LevelPaused";
        case GameState::LevelComplete:
            return "LevelComplete";
        case GameState::LevelFailed:
            return "LevelFailed";
    }
    // Reached only by a value outside the enumerators, such as a number cast to GameState, so
    // callers get a printable name and not null.
    return "Unknown";
}

void GameManager::Awake() {
    if (!gameManager) {
        gameManager = this;
        engine::DontDestroyOnLoad(gameObject());
    } else {
        // The first manager keeps the run's state; a scene's extra copy goes away.
        engine::Destroy(gameObject());
    }
}

void GameManager::ChangeGameState(GameState state) {
    // The old state must be saved before CurrentState is overwritten. Repeating a state makes both
    // fields equal: MainMenu after the splash leaves the splash in PreviousState, and a second
    // MainMenu replaces it, which matters to the loading screen's test for the splash.
    PreviousState = CurrentState;
    CurrentState = state;
    engine::EventStream::Emit("state",
                              {{"from", StateName(PreviousState)}, {"to", StateName(state)}});
    // The event has already gone out, so a change is reported even when advertisements are off.
    if (ShowNoAds) return;
    if (state == GameState::LevelComplete || state == GameState::LevelFailed) {
        if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowGameOverAd();
    } else if (state == GameState::LevelPaused) {
        if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowLevelPauseAd();
    }
}

void GameManager::BackFromGameplay() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBackToMenuAd();
}

void GameManager::CreateDialoug(const std::string& Heading, const std::string& Message) {
    const engine::TemplateRef popupTemplate = engine::Resources::Load("Dialoug Popup");
    if (!popupTemplate) return;  // Load has named it in a warning
    engine::GameObject& popup = engine::Instantiate(*popupTemplate);
    auto* handler = popup.GetComponent<DialougPopupHandler>();
    if (!handler) {
        engine::Log::Warning(
            "GameManager: the 'Dialoug Popup' template has no DialougPopupHandler; no popup for '" +
            Heading + "'");
        // Without the handler the copy cannot be given its text, so it is removed and not left in
        // the scene unfilled.
        engine::Destroy(popup);
        return;
    }
    handler->DialougPopInit(Heading, Message);
}

void GameManager::RegisterAutomation() {
    engine::Automation::RegisterQuery("state", engine::QueryArg::None,
                                      [](const std::string&, std::string&) -> engine::EventValue {
                                          // The manager is looked up when the query runs, so
                                          // registration may come before one exists; without one
                                          // the answer is an empty value.
                                          if (GameManager* gm = gameManager.get())
                                              return StateName(gm->CurrentState);
                                          return {};
                                      });
    engine::Automation::RegisterQuery("previous-state", engine::QueryArg::None,
                                      [](const std::string&, std::string&) -> engine::EventValue {
                                          if (GameManager* gm = gameManager.get())
                                              return StateName(gm->PreviousState);
                                          return {};
                                      });
}

}  // namespace game
