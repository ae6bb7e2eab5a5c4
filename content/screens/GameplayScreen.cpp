#include "content/screens/GameplayScreen.h"

#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/menus/EnableDisableHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kGameplaySortingOrder = 0;

// Sends the game through the loader scene, as the result screens do: 0 restarts the level,
// 1 goes home.
void ThroughLoader(int request) {
    game::GameConstants::LoaderScene = request;
    engine::SceneManager::LoadScene(2);
}
}  // namespace

engine::TemplateRef GameplayScreen() {
    return engine::MakeTemplate("GameplayCanvas", [](engine::GameObject& root) {
        W::MakeCanvas(root, kGameplaySortingOrder);
        engine::GameObject& gameplay = W::Fill(root, "Gameplay");
        // Stands in for the level until the gameplay session fills this screen.
        engine::GameObject& placeholder = W::Fill(gameplay, "Placeholder");
        W::Paint(placeholder, W::Palette::kNight);
        W::Label(W::Place(placeholder, "LevelText", {0.5f, 0.5f}, {0, 80}, {900, 100}),
                 "House " + std::to_string(game::GameConstants::CurrentLevel + 1), 64);
        W::MakeButton(W::Place(placeholder, "RestartBtn", {0.5f, 0.5f}, {-160, -80}, {260, 76}),
                      "RESTART", W::Palette::kSoot)
            .onClick.Add([] { ThroughLoader(0); });
        W::MakeButton(W::Place(placeholder, "HomeBtn", {0.5f, 0.5f}, {160, -80}, {260, 76}), "HOME",
                      W::Palette::kSoot)
            .onClick.Add([] { ThroughLoader(1); });
        // The objective, as a level shows it when play begins.
        placeholder.AddComponent<game::EnableDisableHandler>().onEnableActions.Add([] {
            if (game::GameManager* gm = game::GameManager::gameManager.get())
                gm->CreateDialoug("Game Objective", "Find the six pictures and hang them on the wall.");
        });
    });
}

}  // namespace content
