/*
 * Reacts to the player touching trigger volumes: a wall spot shows its picture and raises the
 * session's count, and a hint area switches a pop-up on and off. HintTrigger does the switching
 * and asks Hint() for the object on each call, so its subclasses only choose which pop-up of the
 * running level it is.
 */
#include "game/level/TriggerWallCube.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/gameplay/LevelManager.h"
#include "kit/audio/ClipAtPoint.h"

namespace game {

template <int K>
void TriggerWallCube<K>::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    GameplayHandler* session = CurrentSession();
    LevelManager* level = RunningLevel();
    if (level && static_cast<size_t>(K - 1) < level->WallPictures.size())
        if (engine::GameObject* picture = level->WallPictures[K - 1].get()) {
            picture->SetActive(true);
            kit::PlayClipAt(hangSound, picture->transform().position(), {0.85f, 1, 1, 1, 30});
        }
    // Counted even when no picture could be shown, so an empty WallPictures entry does not hold
    // the count back.
    if (session) session->Counter += 1;
    if (engine::GameObject* cube = Cube.get()) engine::Destroy(cube);
}

template class TriggerWallCube<1>;
template class TriggerWallCube<2>;
template class TriggerWallCube<3>;
template class TriggerWallCube<4>;
template class TriggerWallCube<5>;
template class TriggerWallCube<6>;

void HintTrigger::OnTriggerStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (engine::GameObject* hint = Hint()) hint->SetActive(true);
}

void HintTrigger::OnTriggerExit(engine::Collider&) {
    if (engine::GameObject* hint = Hint()) hint->SetActive(false);
}

engine::GameObject* KeyPopUp::Hint() const {
    LevelManager* level = RunningLevel();
    // Null when no level is running, and both callbacks then do nothing.
    return level ? level->RoomKeyPopUp.get() : nullptr;
}

engine::GameObject* LockPickPopUp::Hint() const {
    LevelManager* level = RunningLevel();
    return level ? level->MainGatePopUp.get() : nullptr;
}

}  // namespace game
