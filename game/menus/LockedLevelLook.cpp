/*
 * Compares before switching, so an unchanged button causes no SetActive calls; with no button set,
 * the number shows.
 */
#include "game/menus/LockedLevelLook.h"

#include "engine/ui/Selectable.h"

namespace game {

void LockedLevelLook::Refresh() {
    const engine::Selectable* b = Button.get();
    const bool locked = b && !b->interactable();
    if (engine::GameObject* lock = Lock.get(); lock && lock->activeSelf() != locked)
        lock->SetActive(locked);
    if (engine::GameObject* number = Number.get(); number && number->activeSelf() == locked)
        number->SetActive(!locked);
}

}  // namespace game
