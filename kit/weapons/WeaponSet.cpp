/*
 * Keeps the index of the weapon in hand and turns it into a pointer on request.
 */
#include "kit/weapons/WeaponSet.h"

#include "kit/weapons/Weapon.h"

namespace kit {

Weapon* WeaponSet::currentWeapon() const {
    // Checked again here because weapons and currentIndex are public and can change after Select.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<size_t>(currentIndex)].get();
}

void WeaponSet::Select(int index) {
    currentIndex = index >= 0 && index < static_cast<int>(weapons.size()) ? index : -1;
}

}  // namespace kit
