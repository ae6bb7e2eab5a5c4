/*
 * Builds a modal popup on a canvas of its own: a veil, a panel on it, and a heading, a message and
 * an OK button inside the panel. Both texts are created empty, and the popup handler, added to the
 * root last, receives pointers to the finished widgets.
 */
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
        // The veil dims the screen below and holds its taps off.
        engine::GameObject* panel = nullptr;
        W::Modal(root, "Veil", {720, 400}, {300, 2 * W::kTouch + 80}, panel);
        // Only the panel is shrunk to nothing; the veil keeps its size. The handler is given this
        // same object as DialougRef, with ScaleSpeed beside it.
        panel->transform().SetLocalScale(engine::Vec3(0));
        engine::GameObject& headingBox = W::Item(*panel, "HeadingText", {640, 70}, {200, 40});
        auto& heading = W::Label(headingBox, "", 44);
        heading.style = engine::Text::Style::Bold;
        engine::GameObject& messageBox = W::Item(*panel, "MessageText", {640, 150});
        W::Size(messageBox, {640, 150}, {200, 40}, 1, 1);
        auto& message = W::Label(messageBox, "", 28);
        auto& ok = W::MakeButton(W::Item(*panel, "OkBtn", {240, 80}, {160, W::kTouch}), "OK",
                                 W::Palette::kBlood);

        auto& popup = root.AddComponent<game::DialougPopupHandler>();
        popup.DialougRef = panel;
        popup.HeadingText = &heading;
        popup.MessageText = &message;
        popup.OkBtn = &ok;
        ok.focusFirst = true;
        popup.ScaleSpeed = 0.3f;
    });
}

}  // namespace content
