#include "content/templates/LoadingScreenTemplate.h"

#include "engine/core/GameObject.h"
#include "game/shell/LoadingHandler.h"

namespace content {

engine::TemplateRef LoadingScreenTemplate() {
    return engine::MakeTemplate("Loading-Screen", [](engine::GameObject& root) {
        engine::CreateGameObject("Bg", &root.transform());
        engine::CreateGameObject("LoadingText", &root.transform());
        engine::CreateGameObject("LoadingBar", &root.transform());
        root.AddComponent<game::LoadingHandler>();
    });
}

}  // namespace content
