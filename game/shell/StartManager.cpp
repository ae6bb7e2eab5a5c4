/*
 * Publishes the first instance started while the static SM is empty.
 */
#include "game/shell/StartManager.h"

namespace game {

void StartManager::Start() {
    if (!SM) SM = this;
}

}  // namespace game
