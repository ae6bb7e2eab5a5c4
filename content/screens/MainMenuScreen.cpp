#include "content/screens/MainMenuScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/screens/BrightnessCalibrationScreen.h"
#include "content/screens/CharacterSelectionScreen.h"
#include "content/screens/LevelSelectionScreen.h"
#include "content/screens/SettingsScreen.h"
#include "content/screens/ShopScreen.h"
#include "content/ui/Icons.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/ads/PosterAdPlacement.h"
#include "game/menus/EnableDisableHandler.h"
#include "game/menus/MainMenuUIHandler.h"
#include "game/menus/SimpleButtonScaleUIHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kMenuSortingOrder = 0;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The background's soft shapes, white in alpha (tinted by their images): a glow that fades out
// on every side, and a shade that darkens towards its bottom edge.
void PaintBackgroundShapes() {
    if (!engine::TextureRegistry::Has("ui/menu-fog"))
        engine::TextureRegistry::Paint("ui/menu-fog", 128, 64, [](int x, int y) {
            const float dx = (static_cast<float>(x) + 0.5f) / 64 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / 32 - 1;
            return engine::Color{1, 1, 1, 1 - Smooth(std::sqrt(dx * dx + dy * dy))};
        });
    if (!engine::TextureRegistry::Has("ui/menu-floor"))
        engine::TextureRegistry::Paint("ui/menu-floor", 4, 64, [](int, int y) {
            // The last rows, below the screen's edge, as clear as the first: the picture
            // repeats, and its top edge is blended with them.
            if (y >= 60) return engine::Color{1, 1, 1, 0};
            return engine::Color{1, 1, 1, Smooth((static_cast<float>(y) + 0.5f) / 56)};
        });
}

// The dark hall behind every menu screen: night, a faint glow of fog towards the top that
// fades into it on every side, and the floor falling into shadow, both across the whole width
// of any screen. Character selection hides it while its stage shows.
void BuildBackground(engine::GameObject& screen) {
    PaintBackgroundShapes();
    engine::GameObject& bg = W::Fill(screen, "Bg");
    W::Paint(bg, W::Palette::kNight);
    const auto across = [&bg](const std::string& name, float anchorY, float y, float height,
                              const char* texture, engine::Color color) {
        engine::GameObject& o = W::Place(bg, name, {0.5f, anchorY}, {0, y}, {0, height});
        auto* place = o.GetComponent<engine::RectTransform>();
        place->SetAnchors({-0.1f, anchorY}, {1.1f, anchorY});
        engine::Image& image = W::Paint(o, color);
        image.sprite.texture = texture;
        image.raycastTarget = false;
    };
    across("Fog", 1, -230, 520, "ui/menu-fog", {0.11f, 0.11f, 0.15f, 0.75f});
    across("Floor", 0, 105, 250, "ui/menu-floor", {0.0f, 0.0f, 0.005f, 0.85f});
}

// The title across the top between the two small buttons; PLAY, the clear first choice, under
// it with the houses and the other screens. On a short screen the title shrinks into the top
// row and the tagline gives way.
void BuildMainMenu(engine::GameObject& screen) {
    engine::GameObject& menu = W::Fill(screen, "Main Menu");
    auto& handler = menu.AddComponent<game::MainMenuUIHandler>();
    // Posters for the maker's other games show beside the main menu only (the menu makes room).
    auto& posters = menu.AddComponent<game::EnableDisableHandler>();
    posters.onEnableActions.Add([] { game::PosterAdPlacement::SetMenuShowing(true); });
    posters.onDisableActions.Add([] { game::PosterAdPlacement::SetMenuShowing(false); });
    engine::GameObject& area = W::Safe(menu, "Layout");

    engine::GameObject& top = W::Row(area, "Top");
    W::Size(top, {10000, 170}, {0, W::kTouch}, 0, 1);
    top.GetComponent<engine::StackLayout>()->crossAlign = 1;  // the buttons in the corners
    handler.RateUsBtn = &W::IconButton(W::Item(top, "RateUsBtn", {210, 72}, {W::kTouch, W::kTouch}),
                                       content::icons::kStar, "RATE US", W::Palette::kSoot, 24);
    engine::GameObject& heading = W::Column(top, "Heading", 4);
    W::Size(heading, {640, 170}, {120, W::kTouch}, 1, 1);
    engine::GameObject& title = W::Item(heading, "Title", {900, 130}, {120, 48});
    W::Label(title, "Hollow House", 96).style = engine::Text::Style::Bold;
    engine::GameObject& tagline = W::Item(heading, "Subtitle", {900, 40});
    W::Size(tagline, {900, 40}, {0, 0}, 0, 1);
    W::Label(tagline, "they never left", 28, W::Palette::kAsh).optional = true;
    handler.MoreAppsBtn =
        &W::IconButton(W::Item(top, "MoreAppsBtn", {240, 72}, {W::kTouch, W::kTouch}),
                       content::icons::kGames, "MORE GAMES", W::Palette::kSoot, 24);

    engine::GameObject& body = W::Column(area, "Body", 20);
    W::Size(body, {-1, -1}, {-1, -1}, 1);
    handler.PlayBtn = &W::MakeButton(W::Item(body, "PlayBtn", {380, 100}, {240, 72}), "PLAY",
                                     W::Palette::kBlood, 44);
    handler.PlayBtn->gameObject()
        .AddComponent<game::SimpleButtonScaleUIHandler>();  // draws the eye
    handler.PlayBtn->focusFirst = true;
    handler.LevelSelectionBtn =
        &W::MakeButton(W::Item(body, "LevelSelectionBtn", {380, 76}, {240, W::kTouch}), "LEVELS",
                       W::Palette::kSoot);
    engine::GameObject& row = W::Row(body, "Screens", 24);
    handler.ShopBtn =
        &W::IconButton(W::Item(row, "ShopBtn", {260, 76}, {W::kTouch + 16, W::kTouch}),
                       content::icons::kCoin, "SHOP", W::Palette::kSoot);
    handler.CharacterSelectionBtn = &W::IconButton(
        W::Item(row, "CharacterSelectionBtn", {300, 76}, {W::kTouch + 16, W::kTouch}),
        content::icons::kPerson, "CHARACTERS", W::Palette::kSoot);
    handler.SettingsBtn =
        &W::IconButton(W::Item(row, "SettingsBtn", {280, 76}, {W::kTouch + 16, W::kTouch}),
                       content::icons::kGear, "SETTINGS", W::Palette::kSoot);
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
        BuildBrightnessCalibration(root);  // last: over the others when it opens
    });
}

}  // namespace content
