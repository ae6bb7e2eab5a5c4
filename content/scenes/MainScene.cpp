#include "content/scenes/MainScene.h"

#include "content/objects/SoundManagerObject.h"
#include "content/screens/GameplayScreen.h"
#include "content/screens/MainMenuScreen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/MenuHandler.h"
#include "game/shell/StartManager.h"

namespace content {

void BuildMainScene() {
    // Created before the menu shell, whose creation already starts the menu music.
    BuildSoundManager();
    engine::CreateGameObject("StartManager").AddComponent<game::StartManager>();
    engine::CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

    auto& menu = engine::CreateGameObject("MenuHandler").AddComponent<game::MenuHandler>();
    menu.MainMenuCanvas = MainMenuScreen();
    menu.GameplayCanvas = GameplayScreen();
}

}  // namespace content
