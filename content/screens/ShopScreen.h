#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "Shop" under the main-menu screen: where coins are earned by watching a video. Starts
// inactive.
engine::GameObject& BuildShopScreen(engine::GameObject& screen);

}  // namespace content
