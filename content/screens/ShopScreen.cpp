#include "content/screens/ShopScreen.h"

#include "content/ui/Icons.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/menus/CurrenyUpdateUIHandler.h"
#include "game/menus/ShopUIHandler.h"

namespace content {

using W = WidgetBuilder;

// Back, the title and the balance across the top; the offer and its one button, the clear
// thing to do here, in the middle.
engine::GameObject& BuildShopScreen(engine::GameObject& screen) {
    engine::GameObject& shop = W::Fill(screen, "Shop");
    auto& handler = shop.AddComponent<game::ShopUIHandler>();
    const engine::Ref<game::ShopUIHandler> self = &handler;
    engine::GameObject& area = W::Safe(shop, "Layout");

    engine::Button* back = nullptr;
    engine::GameObject& bar = W::TopBar(area, "SHOP", back);
    handler.BackBtn = back;
    // The balance, refreshed by its label while the shop shows.
    engine::GameObject& balance = W::Item(bar, "CurrenyUpdateUIHandler", {220, 76});
    W::Size(balance, {220, 76}, {150, W::kTouch});
    balance.AddComponent<game::CurrenyUpdateUIHandler>().CurrencyText = &W::Balance(balance, 40);

    engine::GameObject& body = W::Column(area, "Body", 24);
    W::Size(body, {-1, -1}, {-1, -1}, 1);
    engine::GameObject& offer = W::Item(body, "Offer", {900, 60}, {200, 30});
    W::Label(offer, "Watch a short video to earn coins", 30, W::Palette::kAsh);
    engine::Button& rewarded = W::IconButton(W::Item(body, "RewardedBtn", {440, 100}, {220, 72}),
                                             icons::kFilm, "WATCH VIDEO", W::Palette::kBlood, 34);
    rewarded.focusFirst = true;
    auto& video = rewarded.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    video.CurrentRewardedVideoAction = "ShopCoins";
    video.RewardedAction.Add([self] {
        if (self) self->RewardedVideoCompleteAction();
    });

    shop.SetActive(false);
    return shop;
}

}  // namespace content
