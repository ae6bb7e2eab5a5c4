#include "content/screens/MainMenuScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/shell/GameConstants.h"

namespace content {

namespace {
engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    return engine::CreateGameObject(name, &parent.transform());
}

void BuildMainMenu(engine::GameObject& screen) {
    engine::GameObject& menu = Child(screen, "Main Menu");
    Child(menu, "Title");
    for (const char* button : {"PlayBtn", "LevelSelectionBtn", "ShopBtn", "CharacterSelectionBtn",
                               "SettingsBtn", "RateUsBtn", "MoreAppsBtn"})
        Child(menu, button);
    menu.AddComponent<game::MainMenuUIHandler>();
}

// The sibling screens' own handlers come with the menu screens; their objects stand here so
// that the main menu finds them by name.
void BuildLevelSelection(engine::GameObject& screen) {
    engine::GameObject& levels = Child(screen, "Level Selection");
    Child(levels, "BackBtn");
    Child(levels, "RewardedBtn");
    for (int i = 0; i < game::GameConstants::TotalLevelsInGame; ++i)
        Child(levels, "Levels" + std::to_string(i));
    levels.SetActive(false);
}

void BuildShop(engine::GameObject& screen) {
    engine::GameObject& shop = Child(screen, "Shop");
    Child(shop, "BackBtn");
    shop.SetActive(false);
}

void BuildSettings(engine::GameObject& screen) {
    engine::GameObject& settings = Child(screen, "Settings");
    for (const char* control : {"GraphicsSettingsDropDown", "PostProcessingToggle", "SoundSlider",
                                "MusicSlider", "BackBtn"})
        Child(settings, control);
    settings.SetActive(false);
}

void BuildCharacterSelection(engine::GameObject& screen) {
    engine::GameObject& characters = Child(screen, "Character Selection");
    for (const char* control : {"LeftBtn", "RightBtn", "SelectBtn", "BackBtn"})
        Child(characters, control);
    characters.SetActive(false);
}
}  // namespace

engine::TemplateRef MainMenuScreen() {
    return engine::MakeTemplate("MainMenuCanvas", [](engine::GameObject& root) {
        Child(root, "Bg");  // behind every screen; character selection hides it
        BuildMainMenu(root);
        BuildLevelSelection(root);
        BuildShop(root);
        BuildSettings(root);
        BuildCharacterSelection(root);
    });
}

}  // namespace content
