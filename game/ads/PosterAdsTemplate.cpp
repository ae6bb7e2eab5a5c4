#include "game/ads/PosterAdsTemplate.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/StackLayout.h"
#include "game/ads/PosterAdObjects.h"
#include "game/ads/PosterAdPlacement.h"
#include "game/ads/PosterAdsManager.h"

namespace game {

namespace {
constexpr int kPosterSortingOrder = 40;  // over the menu screens, under popups and loading screens

struct App {
    const char* texture;
    const char* link;
    engine::Color sky, ground, sun;
};
// Made-up apps of the maker, on the same made-up store as the developer pages.
const App kApps[] = {
    {"poster_crate_kingdom",
     "https://apps.quaystore.example/store/apps/details?id=com.vantoro.cratekingdom",
     {0.35f, 0.55f, 0.85f, 1},
     {0.45f, 0.32f, 0.18f, 1},
     {1.0f, 0.85f, 0.3f, 1}},
    {"poster_pixel_harbor",
     "https://apps.quaystore.example/store/apps/details?id=com.vantoro.pixelharbor",
     {0.95f, 0.6f, 0.4f, 1},
     {0.1f, 0.3f, 0.55f, 1},
     {1.0f, 0.95f, 0.8f, 1}},
    {"poster_moonlit_racers",
     "https://apps.quaystore.example/store/apps/details?id=com.vantoro.moonlitracers",
     {0.05f, 0.06f, 0.2f, 1},
     {0.2f, 0.2f, 0.22f, 1},
     {0.9f, 0.92f, 1.0f, 1}},
};
// The two button pictures, each a texture of its own: the close button's cross, and the
// "get" arrow, as wide as the link button usually is.
constexpr const char* kCloseButtonTexture = "poster_close";
constexpr const char* kLinkButtonTexture = "poster_get";

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// A landscape: sky fading to the horizon, a sun, rolling ground.
void DrawPoster(const App& app) {
    if (engine::TextureRegistry::Has(app.texture)) return;
    engine::TextureRegistry::Paint(app.texture, 256, 160, [&app](int x, int y) {
        const float fx = static_cast<float>(x) / 256;
        const float fy = static_cast<float>(y) / 160;  // 0 top
        const float hill = 0.62f + 0.06f * std::sin(fx * 9.0f);
        engine::Color c = Mix(app.sky, {1, 1, 1, 1}, fy * 0.35f);
        const float dx = fx - 0.72f, dy = fy - 0.3f;
        if (dx * dx * 2.5f + dy * dy < 0.012f) c = app.sun;
        if (fy > hill) c = Mix(app.ground, {0, 0, 0, 1}, (fy - hill) * 0.8f);
        if (x < 4 || y < 4 || x >= 256 - 4 || y >= 160 - 4) c = {0.95f, 0.95f, 0.95f, 1};
        return c;
    });
}

void DrawButtons() {
    if (!engine::TextureRegistry::Has(kCloseButtonTexture))
        engine::TextureRegistry::Paint(kCloseButtonTexture, 64, 64, [](int x, int y) {
            const int cx = x - 32, cy = y - 32;
            if ((std::abs(cx - cy) < 4 || std::abs(cx + cy) < 4) && std::abs(cx) < 18)
                return engine::Color{1, 1, 1, 1};
            return engine::Color{0.75f, 0.12f, 0.12f, 1};
        });
    if (!engine::TextureRegistry::Has(kLinkButtonTexture))
        engine::TextureRegistry::Paint(kLinkButtonTexture, 192, 64, [](int x, int y) {
            const int cx = x - 96, cy = y - 32;
            if (cx > -12 && cx < 14 && std::abs(cy) < (14 - cx) / 2 + 1)
                return engine::Color{1, 1, 1, 1};
            return engine::Color{0.1f, 0.6f, 0.25f, 1};
        });
}

engine::GameObject& Rect(engine::GameObject& parent, const std::string& name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Place(anchor, pos, size);
    return o;
}
}  // namespace

// A card in the panel that the main menu keeps free at its right edge (PosterAdPlacement):
// the picture over the two buttons, close on the left and "get" on the right. On a short
// screen, or with more than one poster open, the picture gives way and the buttons stay.
engine::TemplateRef PosterAdDialougTemplate() {
    return engine::MakeTemplate("PosterAdDialoug", [](engine::GameObject& root) {
        root.AddComponent<engine::RectTransform>().sizeDelta = {280, 260};
        auto& fit = root.AddComponent<engine::LayoutElement>();
        fit.preferredSize = {10000, 260};
        fit.minSize = {0, 8 + 64 + 8 + 11};
        root.AddComponent<engine::Image>().color = {0.05f, 0.05f, 0.07f, 0.96f};
        auto& card = root.AddComponent<engine::StackLayout>();
        card.SetPadding(8);
        card.spacing = 11;
        card.minSpacing = 11;
        card.fillCross = true;
        auto& objects = root.AddComponent<PosterAdObjects>();

        engine::GameObject& picture = Rect(root, "DialougImage", {0.5f, 0.5f}, {0, 0}, {230, 144});
        auto& shrink = picture.AddComponent<engine::LayoutElement>();
        shrink.preferredSize = {230, 160};
        shrink.minSize = {0, 0};
        shrink.flexible = 1;
        objects.DialougImage = &picture.AddComponent<engine::RawImage>();

        engine::GameObject& buttons = Rect(root, "Buttons", {0.5f, 0.5f}, {0, 0}, {230, 64});
        auto& row = buttons.AddComponent<engine::StackLayout>();
        row.axis = engine::StackLayout::Axis::Horizontal;
        row.spacing = 11;
        row.minSpacing = 11;
        row.fillCross = true;
        engine::GameObject& cross = Rect(buttons, "CrossButton", {0.5f, 0.5f}, {0, 0}, {64, 64});
        objects.CrossButtonImage = &cross.AddComponent<engine::RawImage>();
        objects.CrossButton = &cross.AddComponent<engine::Button>();
        engine::GameObject& link = Rect(buttons, "GameLinkBtn", {0.5f, 0.5f}, {0, 0}, {120, 64});
        auto& wide = link.AddComponent<engine::LayoutElement>();
        wide.preferredSize = {10000, 64};
        wide.minSize = {64, 64};
        wide.flexible = 1;
        objects.LinkButtonImage = &link.AddComponent<engine::RawImage>();
        objects.GameLinkBtn = &link.AddComponent<engine::Button>();
    });
}

engine::TemplateRef PosterAdsManagerTemplate() {
    return engine::MakeTemplate("PosterAdsManager", [](engine::GameObject& root) {
        for (const App& app : kApps) DrawPoster(app);
        DrawButtons();
        root.AddComponent<engine::Canvas>().sortingOrder = kPosterSortingOrder;
        root.AddComponent<engine::RectTransform>();
        // The posters, its children, stack in the panel at the right edge of the main menu.
        auto& panel = root.AddComponent<engine::SafeArea>();
        panel.region = engine::SafeArea::Region::Panel;
        panel.margin = {0, 16, 16, 16};
        auto& stack = root.AddComponent<engine::StackLayout>();
        stack.align = 0;  // from the top
        stack.spacing = 11;
        stack.minSpacing = 11;
        stack.fillCross = true;
        root.AddComponent<PosterAdPlacement>();
        auto& manager = root.AddComponent<PosterAdsManager>();
        manager.PosterAdDialoug = PosterAdDialougTemplate();
        for (const App& app : kApps) {
            AdsPosterThings poster;
            poster.DialogueImage = {app.texture, {0, 0}, {1, 1}};
            poster.CrossButtonImage = {kCloseButtonTexture};
            poster.LinkButtonImage = {kLinkButtonTexture};
            poster.GameLink = app.link;
            manager.AdsPosterThings.push_back(poster);
        }
    });
}

}  // namespace game
