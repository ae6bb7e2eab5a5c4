#include "content/screens/GameplayScreen.h"

#include "engine/core/GameObject.h"

namespace content {

engine::TemplateRef GameplayScreen() {
    return engine::MakeTemplate("GameplayCanvas", [](engine::GameObject& root) {
        engine::GameObject& gameplay = engine::CreateGameObject("Gameplay", &root.transform());
        engine::CreateGameObject("Placeholder", &gameplay.transform());
    });
}

}  // namespace content
