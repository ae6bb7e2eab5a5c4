#include "content/templates/DialougPopupTemplate.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/DialougPopupHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kPopupSortingOrder = 50;  // over the screens, under a loading screen
}

engine::TemplateRef DialougPopupTemplate() {
    return engine::MakeTemplate("Dialoug Popup", [](engine::GameObject& root) {
        W::MakeCanvas(root, kPopupSortingOrder);
        W::Paint(W::Fill(root, "Veil"), W::Palette::kVeil);  // holds the taps off the screen below
        engine::GameObject& panel = W::Place(root, "DialougRef", {0.5f, 0.5f}, {0, 0}, {720, 400});
        W::Paint(panel, W::Palette::kPanel);
        panel.transform().SetLocalScale(engine::Vec3(0));
        auto& heading =
            W::Label(W::Place(panel, "HeadingText", {0.5f, 1}, {0, -60}, {640, 70}), "", 44);
        heading.style = engine::Text::Style::Bold;
        auto& message =
            W::Label(W::Place(panel, "MessageText", {0.5f, 0.5f}, {0, 10}, {640, 150}), "", 28);
        auto& ok = W::MakeButton(W::Place(panel, "OkBtn", {0.5f, 0}, {0, 65}, {220, 70}), "OK",
                                 W::Palette::kBlood);

        auto& popup = root.AddComponent<game::DialougPopupHandler>();
        popup.DialougRef = &panel;
        popup.HeadingText = &heading;
        popup.MessageText = &message;
        popup.OkBtn = &ok;
        popup.ScaleSpeed = 0.3f;
    });
}

}  // namespace content
