#pragma once

#include "engine/core/Behaviour.h"

namespace kit {

// One weapon of the player's weapon set. The NPCs hear a shot that started less than 2 s ago
// unless the weapon's shots are silent.
class Weapon : public engine::Script {
  public:
    float shootStartTime = -16;  // game-clock s the last shot started
    bool silentShots = false;    // its shots make no sound an NPC can hear

    // Records a shot now.
    void Shoot();
};

}  // namespace kit
