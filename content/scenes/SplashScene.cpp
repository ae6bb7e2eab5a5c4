#include "content/scenes/SplashScene.h"

#include "engine/core/GameObject.h"
#include "game/shell/GameManager.h"
#include "game/shell/VideoSplashScreen.h"

namespace content {

void BuildSplashScene() {
    // The game-state manager comes first: the splash waits for it, and it outlives the scene.
    engine::CreateGameObject("GameManager").AddComponent<game::GameManager>();
    engine::CreateGameObject("VideoSplashScreen").AddComponent<game::VideoSplashScreen>();
}

}  // namespace content
