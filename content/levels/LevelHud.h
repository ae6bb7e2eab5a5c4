#pragma once

#include "content/levels/LevelPlan.h"

namespace engine {
class GameObject;
}
namespace game {
class LevelManager;
}

namespace content {

// The level's own HUD, a canvas under the level that goes with it: the three mission markers,
// the six collected-picture indicators, the nine task-complete notices, the two hints at
// the locked doors and the flashlight's hint (FlashlightHint), all wired into the level controller
// and switched off until the level's scripts show them.
void BuildLevelHud(const LevelPlan& plan, engine::GameObject& root, game::LevelManager& level);

}  // namespace content
