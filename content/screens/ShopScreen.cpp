#include "content/screens/ShopScreen.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/menus/CurrenyUpdateUIHandler.h"
#include "game/menus/ShopUIHandler.h"

namespace content {

using W = WidgetBuilder;

engine::GameObject& BuildShopScreen(engine::GameObject& screen) {
    engine::GameObject& shop = W::Fill(screen, "Shop");
    auto& handler = shop.AddComponent<game::ShopUIHandler>();
    const engine::Ref<game::ShopUIHandler> self = &handler;
    W::Label(W::Place(shop, "Title", {0.5f, 1}, {0, -90}, {900, 90}), "SHOP", 56);

    // The balance, refreshed by its label while the shop shows.
    W::Label(W::Place(shop, "CoinsCaption", {0.5f, 0.5f}, {-110, 110}, {300, 70}), "COINS", 40,
             W::Palette::kAsh);
    engine::GameObject& balance =
        W::Place(shop, "CurrenyUpdateUIHandler", {0.5f, 0.5f}, {120, 110}, {260, 70});
    auto& label = balance.AddComponent<game::CurrenyUpdateUIHandler>();
    label.CurrencyText = &W::Label(W::Fill(balance, "CurrencyText"), "0", 48);

    W::Label(W::Place(shop, "Offer", {0.5f, 0.5f}, {0, 0}, {900, 50}),
             "Watch a short video to earn coins", 28, W::Palette::kAsh);
    engine::Button& rewarded =
        W::MakeButton(W::Place(shop, "RewardedBtn", {0.5f, 0.5f}, {0, -90}, {420, 90}),
                      "\u25B6 WATCH VIDEO", W::Palette::kBlood, 34);
    auto& video = rewarded.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    video.CurrentRewardedVideoAction = "ShopCoins";
    video.RewardedAction.Add([self] {
        if (self) self->RewardedVideoCompleteAction();
    });

    handler.BackBtn = &W::MakeButton(W::Place(shop, "BackBtn", {0, 0}, {130, 70}, {200, 70}),
                                     "BACK", W::Palette::kSoot);
    shop.SetActive(false);
    return shop;
}

}  // namespace content
