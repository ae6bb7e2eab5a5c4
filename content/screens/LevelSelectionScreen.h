#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "Level Selection" under the main-menu screen: ten level buttons (locked until the menu
// shell enables them), a back button and the unlock-by-video button. Starts inactive.
engine::GameObject& BuildLevelSelectionScreen(engine::GameObject& screen);

}  // namespace content
