/*
 * Runs the actions bound to onUse as the default response to being used.
 */
#include "kit/player/Usable.h"

namespace kit {

void Usable::PickUpItem() {
    onUse.Invoke();
}

}  // namespace kit
