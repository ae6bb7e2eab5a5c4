#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "Settings" under the main-menu screen: graphics quality, post-processing, sound and music
// volumes. Starts inactive.
engine::GameObject& BuildSettingsScreen(engine::GameObject& screen);

}  // namespace content
