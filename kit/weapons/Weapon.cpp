/*
 * Stamps the shot with the game clock, so its age can be worked out later.
 */
#include "kit/weapons/Weapon.h"

#include "engine/core/Time.h"

namespace kit {

void Weapon::Shoot() {
    shootStartTime = static_cast<float>(engine::Time::time());
}

}  // namespace kit
