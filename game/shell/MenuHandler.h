#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class Button;
}

namespace game {

class GameplayHandler;
class LevelSelectionUIHandler;

// The menu shell of the main scene: owns the main-menu screen and the gameplay screen and
// swaps them under a loading screen, decides on each load of the main scene whether the player
// lands in the main menu or back in a level, hides the in-level buttons for cut-scenes and
// enables the unlocked level buttons.
class MenuHandler : public engine::Script {
  public:
    engine::TemplateRef MainMenuCanvas;               // the main-menu screen and its siblings
    engine::Ref<engine::GameObject> SpawnedMainMenu;  // current copy, or none
    std::vector<engine::Ref<engine::GameObject>> gpButtons;  // in-level buttons cut-scenes hide
    engine::Ref<engine::GameObject> CharacterSelection;      // the character stage
    engine::TemplateRef GameplayCanvas;                      // the gameplay screen
    engine::Ref<engine::GameObject> SpawnedGameplay;         // current copy, or none
    engine::Ref<GameplayHandler> gameplayHandler;            // set by the gameplay screen
    engine::Ref<LevelSelectionUIHandler> LevelSelectionUI;   // set by the main menu
    std::vector<engine::Ref<engine::Button>> Levels;         // level buttons, in level order

    static inline engine::Ref<MenuHandler> menuHandler;

    void DisplayMainMenu();
    void StartGameplay();
    void InitLevelSelection();
    void hideButtons();
    void showButtons();
    void SetLevelSelectionUI(engine::Ref<LevelSelectionUIHandler> levelSelectionUIHandler);
    void SetLevels(std::vector<engine::Ref<engine::Button>> AllLevels);

    void Awake() override;
};

}  // namespace game
