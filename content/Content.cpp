#include "content/Content.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterContent() {
    // The three scenes by build index. Their objects come with the game's shell.
    engine::SceneManager::Register(0, "Splash", [] {});
    engine::SceneManager::Register(1, "Main", [] {});
    engine::SceneManager::Register(2, "Loader", [] {});
}

}  // namespace content
