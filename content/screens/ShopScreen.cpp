#include "content/screens/ShopScreen.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"

namespace content {

using W = WidgetBuilder;

engine::GameObject& BuildShopScreen(engine::GameObject& screen) {
    engine::GameObject& shop = W::Fill(screen, "Shop");
    W::Label(W::Place(shop, "Title", {0.5f, 1}, {0, -90}, {900, 90}), "SHOP", 56);
    W::MakeButton(W::Place(shop, "BackBtn", {0, 0}, {130, 70}, {200, 70}), "BACK",
                  W::Palette::kSoot);
    shop.SetActive(false);
    return shop;
}

}  // namespace content
