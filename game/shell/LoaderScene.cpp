#include "game/shell/LoaderScene.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/shell/GameConstants.h"

namespace game {

void LoaderScene::Start() {
    if (GameConstants::LoaderScene == 0) {
        GameConstants::Restart = 1;
        engine::SceneManager::LoadScene(1);
    } else if (GameConstants::LoaderScene == 1) {
        // The copy lives only until the scene load below takes it away.
        if (engine::TemplateRef loading = engine::Resources::Load("Loading-Screen"))
            engine::Instantiate(*loading);
        engine::SceneManager::LoadScene(1);
    }
}

}  // namespace game
