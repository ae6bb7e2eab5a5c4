#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kit {

class Weapon;

// The weapons the player carries and the one in hand. The player of this game carries none,
// so currentWeapon() is null unless content adds a weapon; an NPC's hearing test then simply
// finds nothing to hear.
class WeaponSet : public engine::Script {
  public:
    std::vector<engine::Ref<Weapon>> weapons;
    int currentIndex = -1;  // into weapons; -1 is empty hands

    // The weapon in hand, or null.
    Weapon* currentWeapon() const;
    // Takes weapons[index] in hand; an index out of range empties the hands.
    void Select(int index);
};

}  // namespace kit
