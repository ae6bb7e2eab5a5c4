#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "Character Selection" under the main-menu screen: arrows through the characters, a choose
// button and a back button. Starts inactive.
engine::GameObject& BuildCharacterSelectionScreen(engine::GameObject& screen);

}  // namespace content
