/*
 * Builds a full-screen cover with a title, a caption and a bar that fills by itself: its growth is
 * a timed tween and follows no real loading progress. The bar starts at zero width, and an enable
 * action on the bar starts the tween, which takes its duration from LoadingHandler's kMinSeconds.
 * The LoadingHandler itself goes on the root once the widgets are in place.
 */
#include "content/templates/LoadingScreenTemplate.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/EnableDisableHandler.h"
#include "game/shell/LoadingHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kLoadingSortingOrder = 100;  // over every screen and popup
}

engine::TemplateRef LoadingScreenTemplate() {
    return engine::MakeTemplate("Loading-Screen", [](engine::GameObject& root) {
        W::MakeCanvas(root, kLoadingSortingOrder);
        W::Paint(W::Fill(root, "Bg"), {0.01f, 0.01f, 0.015f, 1});  // covers and blocks the screen
        // Across the middle of any screen, narrow or wide, off a notch.
        engine::GameObject& area = W::Safe(root, "Layout", 32);
        engine::GameObject& title = W::Item(area, "Title", {900, 100}, {200, 48});
        W::Label(title, "Hollow House", 64);
        W::Label(W::Item(area, "LoadingText", {600, 50}, {200, 30}), "LOADING...", 28,
                 W::Palette::kAsh);
        engine::GameObject& track = W::Item(area, "LoadingTrack", {600, 14}, {200, 14});
        W::Paint(track, W::Palette::kSoot).raycastTarget = false;
        // The bar grows from the left over the shortest time a loading screen stays up.
        engine::GameObject& bar = W::Fill(track, "LoadingBar");
        auto& rect = *bar.GetComponent<engine::RectTransform>();
        // Scaling leaves the pivot where it is, so a pivot on the left edge lets only the right
        // end move; a centred one would spread the bar both ways.
        rect.pivot = {0, 0.5f};
        bar.transform().SetLocalScale({0, 1, 1});
        W::Paint(bar, W::Palette::kBlood).raycastTarget = false;
        auto& grow = bar.AddComponent<game::EnableDisableHandler>();
        engine::Ref<engine::GameObject> barRef = &bar;
        // easeOutQuart starts fast and then slows: at half the time the bar is already at 1 -
        // 0.5^4, about 94% of its width.
        grow.onEnableActions.Add([barRef] {
            engine::Tween::ScaleTo(barRef.get(),
                                   engine::TweenHash{{"scale", engine::Vec3(1)},
                                                     {"time", game::LoadingHandler::kMinSeconds},
                                                     {"easeType", engine::EaseType::easeOutQuart},
                                                     {"uiclock", true}});
        });
        root.AddComponent<game::LoadingHandler>();
    });
}

}  // namespace content
