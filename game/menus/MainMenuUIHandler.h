#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/shell/GameManager.h"

namespace engine {
class Button;
}

namespace game {

// The main menu, on "Main Menu" inside the main-menu screen: play, the other menu screens, a
// rating, the maker's other games, and Escape to leave. After a return from gameplay it asks
// for the back-to-menu interstitial once the loading screen has gone.
class MainMenuUIHandler : public engine::Script {
  public:
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::Button> RateUsBtn;
    engine::Ref<engine::Button> MoreAppsBtn;
    engine::Ref<engine::Button> ShopBtn;
    engine::Ref<engine::Button> CharacterSelectionBtn;
    engine::Ref<engine::Button> SettingsBtn;
    engine::Ref<engine::Button> LevelSelectionBtn;       // opens the level selection screen
    engine::Ref<engine::GameObject> LevelSelection;      // sibling "Level Selection"
    engine::Ref<engine::GameObject> Shop;                // sibling "Shop"
    engine::Ref<engine::GameObject> Settings;            // sibling "Settings"
    engine::Ref<engine::GameObject> CharacterSelection;  // sibling "Character Selection"

    void Awake() override;
    void Start() override;
    void Update() override;

    engine::Routine ShowBackMenuAds();

    // The buttons' actions, in the order their handlers are added.
    void PlayAction();
    void RateUsAction();
    void MoreAppsAction();
    void SettingsAction();
    void ShopAction();
    void CharacterSelectionAction();
    void LevelSelectionAction();

  private:
    void OpenScreen(engine::GameObject* screen, GameManager::GameState state);
};

}  // namespace game
