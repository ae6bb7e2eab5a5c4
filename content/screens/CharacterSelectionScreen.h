#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "Character Selection" under the main-menu screen: arrows through the characters, their name,
// description and price, buy, choose and back buttons, the balance and a rewarded video.
// Starts inactive.
engine::GameObject& BuildCharacterSelectionScreen(engine::GameObject& screen);

// The characters and their stage in the main scene: an always-active "SelectedCharacterTraits"
// holding the character list, and under it the stage "CharacterSelection" (inactive; the
// screen switches it on) with five figures, lights and the "SelectionCamera". Returns the
// stage, for the menu shell.
engine::GameObject& BuildCharacterStage();

}  // namespace content
