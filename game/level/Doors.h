#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

// The double door the cut-scene actor swings open: both leaves turn (1 s, ease-out quintic)
// while a "CutScene" collider is inside. A turn asked for again while it runs stays as it is,
// so the door turns once however long the actor stays. The first double door to start while no
// live one is registered becomes DIT, through which the last cut-scene swings the same leaves.
class DoorTweenScript : public engine::Script {
  public:
    std::vector<engine::Ref<engine::GameObject>> Door;  // the two leaves

    static inline engine::Ref<DoorTweenScript> DIT;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
};

// A bedroom door that opens while the cut-scene actor is inside and closes when it leaves.
class BedRoomDoor : public engine::Script {
  public:
    std::vector<engine::Ref<engine::GameObject>> Door;  // element 0 is the leaf

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// The front-door scene: while the cut-scene actor is inside, the mother opens the door and the
// kid stands idle; both go back 3 s after the actor's last step inside.
class FrontDoorOpenAnimation : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Mom;
    engine::Ref<engine::GameObject> Kid;

    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine wait();
    void SetParameters(bool on);
};

// Swings a leaf to world Euler angles over 1 s with the ease-out quintic curve.
void SwingDoor(engine::GameObject* leaf, const engine::Vec3& eulerDegrees);

}  // namespace game
