/*
 * Builds a scene of one object, which carries the game::LoaderScene component.
 */
#include "content/scenes/LoaderScene.h"

#include "engine/core/GameObject.h"
#include "game/shell/LoaderScene.h"

namespace content {

void BuildLoaderScene() {
    engine::CreateGameObject("LoaderScene").AddComponent<game::LoaderScene>();
}

}  // namespace content
