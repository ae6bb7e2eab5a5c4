#include "content/screens/MainMenuScreen.h"

#include "content/screens/CharacterSelectionScreen.h"
#include "content/screens/LevelSelectionScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/ShopScreen.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/SimpleButtonScaleUIHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kMenuSortingOrder = 0;

// The dark hall behind every menu screen: night, a faint lighter window of fog towards the
// top, and the floor in shadow. Character selection hides it while its stage shows.
void BuildBackground(engine::GameObject& screen) {
    engine::GameObject& bg = W::Fill(screen, "Bg");
    W::Paint(bg, W::Palette::kNight);
    W::Paint(W::Place(bg, "Fog", {0.5f, 1}, {0, -200}, {1500, 360}), {0.09f, 0.09f, 0.12f, 0.7f})
        .raycastTarget = false;
    W::Paint(W::Place(bg, "Floor", {0.5f, 0}, {0, 60}, {1500, 120}), {0.02f, 0.015f, 0.02f, 1})
        .raycastTarget = false;
}

void BuildMainMenu(engine::GameObject& screen) {
    engine::GameObject& menu = W::Fill(screen, "Main Menu");
    W::Label(W::Place(menu, "Title", {0.5f, 1}, {0, -120}, {1000, 130}), "Hollow House", 96).style =
        engine::Text::Style::Bold;
    W::Label(W::Place(menu, "Subtitle", {0.5f, 1}, {0, -205}, {1000, 50}), "they never left", 28,
             W::Palette::kAsh);

    auto& handler = menu.AddComponent<game::MainMenuUIHandler>();
    auto button = [&](const char* name, const char* label, engine::Vec2 anchor, engine::Vec2 at,
                      engine::Vec2 size, engine::Color color,
                      int fontSize = 30) -> engine::Button& {
        return W::MakeButton(W::Place(menu, name, anchor, at, size), label, color, fontSize);
    };
    handler.PlayBtn =
        &button("PlayBtn", "PLAY", {0.5f, 0.5f}, {0, 40}, {360, 96}, W::Palette::kBlood, 44);
    handler.PlayBtn->gameObject()
        .AddComponent<game::SimpleButtonScaleUIHandler>();  // draws the eye
    handler.LevelSelectionBtn = &button("LevelSelectionBtn", "LEVELS", {0.5f, 0.5f}, {0, -70},
                                        {360, 76}, W::Palette::kSoot);
    handler.ShopBtn =
        &button("ShopBtn", "SHOP", {0.5f, 0.5f}, {-300, -190}, {260, 70}, W::Palette::kSoot);
    handler.CharacterSelectionBtn = &button("CharacterSelectionBtn", "CHARACTERS", {0.5f, 0.5f},
                                            {0, -190}, {260, 70}, W::Palette::kSoot);
    handler.SettingsBtn =
        &button("SettingsBtn", "SETTINGS", {0.5f, 0.5f}, {300, -190}, {260, 70}, W::Palette::kSoot);
    handler.RateUsBtn =
        &button("RateUsBtn", "RATE US", {0, 0}, {130, 60}, {200, 60}, W::Palette::kSoot, 24);
    handler.MoreAppsBtn =
        &button("MoreAppsBtn", "MORE GAMES", {1, 0}, {-130, 60}, {200, 60}, W::Palette::kSoot, 24);
}
}  // namespace

engine::TemplateRef MainMenuScreen() {
    return engine::MakeTemplate("MainMenuCanvas", [](engine::GameObject& root) {
        W::MakeCanvas(root, kMenuSortingOrder);
        BuildBackground(root);  // first, so it is drawn behind the screens
        BuildMainMenu(root);
        BuildLevelSelectionScreen(root);
        BuildShopScreen(root);
        BuildSettingsScreen(root);
        BuildCharacterSelectionScreen(root);
    });
}

}  // namespace content
