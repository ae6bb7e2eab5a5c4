#include "content/scenes/MainScene.h"

#include "content/objects/SoundManagerObject.h"
#include "content/screens/CharacterSelectionScreen.h"
#include "content/screens/GameplayScreen.h"
#include "content/screens/MainMenuScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/StoreManager.h"
#include "game/shell/MenuHandler.h"

namespace content {

void BuildMainScene() {
    // Created before the menu shell, whose creation already starts the menu music.
    BuildSoundManager();
    engine::CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
    // The wallet, with the coins each level pays, the character prices and a video's reward.
    auto& wallet = engine::CreateGameObject("StoreManager").AddComponent<game::StoreManager>();
    wallet.RewardPerLevel = {100, 125, 150, 175, 200, 250, 300, 350, 400, 500};
    wallet.CostOfProduct = {100, 400, 800, 1500, 3000};
    wallet.VideoReward = 250;
    // The registry of the running level's player and kid (StartManager) comes with each level.

    engine::GameObject& stage = BuildCharacterStage();  // before the menu shows its screens
    auto& menu = engine::CreateGameObject("MenuHandler").AddComponent<game::MenuHandler>();
    menu.CharacterSelection = &stage;
    menu.MainMenuCanvas = MainMenuScreen();
    menu.GameplayCanvas = GameplayScreen();
}

}  // namespace content
