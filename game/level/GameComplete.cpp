/*
 * Sets the current session's isLevelComplete when a collider tagged Player enters, and does
 * nothing when there is no session.
 */
#include "game/level/GameComplete.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"

namespace game {

void GameComplete::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameplayHandler* session = CurrentSession()) session->isLevelComplete = true;
}

}  // namespace game
