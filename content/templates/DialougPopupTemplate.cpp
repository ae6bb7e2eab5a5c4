#include "content/templates/DialougPopupTemplate.h"

#include "engine/core/GameObject.h"
#include "game/menus/DialougPopupHandler.h"

namespace content {

engine::TemplateRef DialougPopupTemplate() {
    return engine::MakeTemplate("Dialoug Popup", [](engine::GameObject& root) {
        engine::GameObject& panel = engine::CreateGameObject("DialougRef", &root.transform());
        panel.transform().SetLocalScale(engine::Vec3(0));
        engine::CreateGameObject("HeadingText", &panel.transform());
        engine::CreateGameObject("MessageText", &panel.transform());
        engine::CreateGameObject("OkBtn", &panel.transform());
        auto& popup = root.AddComponent<game::DialougPopupHandler>();
        popup.DialougRef = &panel;
        popup.ScaleSpeed = 0.3f;
    });
}

}  // namespace content
