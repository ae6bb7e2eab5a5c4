#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The game-state manager: which screen or phase the game is in, the state before the last
// change, the interstitials tied to pausing and to the end of a level, whether a loading
// screen is up, and the shared message popup. One instance lives for the whole run; later
// copies (a scene that carries one too) destroy themselves.
class GameManager : public engine::Script {
  public:
    enum class GameState : int32_t {
        Initialization_VideoSplash = 0,  // the splash video is playing
        Loading = 1,                     // declared; nothing enters it
        MainMenu = 2,
        GameSettings = 3,
        LevelSelection = 4,  // also passed through by the main menu's play button
        CharacterSelection = 5,
        Shop = 6,
        Gameplay = 7,
        LevelPaused = 8,
        LevelComplete = 9,
        LevelFailed = 10,
    };

    GameState CurrentState = GameState::Initialization_VideoSplash;
    GameState PreviousState = GameState::Initialization_VideoSplash;
    bool ShowNoAds = false;  // authored: when true, state changes request no advertisement
    bool isLoading = false;  // a loading screen is up; written only by the loading screen

    // The live instance; reads as null once its object is gone.
    static inline engine::Ref<GameManager> gameManager;

    // Records the new state (also when it equals the current one) and requests the
    // interstitial that belongs to it.
    void ChangeGameState(GameState state);
    // Bound to a button; asks for the back-to-menu interstitial.
    void BackFromGameplay();
    // Copies the "Dialoug Popup" template into the scene and fills it.
    void CreateDialoug(const std::string& Heading, const std::string& Message);

    // The enumerator's name, as automation reports it ("LevelSelection").
    static const char* StateName(GameState state);
    // The `state` and `previous-state` automation queries.
    static void RegisterAutomation();

    void Awake() override;
};

}  // namespace game
