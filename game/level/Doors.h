#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
}

namespace game {

// A door's hinges: creaks once each time the door is sent somewhere new, not on every step it
// is asked to stay on its way.
struct DoorHinge {
    bool asked = false;
    engine::Vec3 target{0};
    // Swings `leaf` to `eulerDegrees` (SwingDoor) and creaks with `sound` if that is a new aim.
    void Swing(engine::GameObject* leaf, const engine::Vec3& eulerDegrees,
               const std::shared_ptr<engine::AudioClip>& sound);
};

// The double door the cut-scene actor swings open: both leaves turn (1 s, ease-out quintic)
// while a "CutScene" collider is inside. A turn asked for again while it runs stays as it is,
// so the door turns once however long the actor stays. The first double door to start while no
// live one is registered becomes DIT, through which the last cut-scene swings the same leaves.
class DoorTweenScript : public engine::Script {
  public:
    std::vector<engine::Ref<engine::GameObject>> Door;  // the two leaves
    std::shared_ptr<engine::AudioClip> swingSound;      // optional, at each leaf

    static inline engine::Ref<DoorTweenScript> DIT;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;

  private:
    DoorHinge hinges_[2];
};

// A bedroom door that opens while the cut-scene actor is inside and closes when it leaves.
class BedRoomDoor : public engine::Script {
  public:
    std::vector<engine::Ref<engine::GameObject>> Door;  // element 0 is the leaf
    std::shared_ptr<engine::AudioClip> swingSound;      // optional

    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    DoorHinge hinge_;
};

// The front-door scene: while the cut-scene actor is inside, the mother opens the door and the
// kid stands idle; both go back 3 s after the actor's last step inside. The door creaks as
// the mother opens it.
class FrontDoorOpenAnimation : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Mom;
    engine::Ref<engine::GameObject> Kid;
    std::shared_ptr<engine::AudioClip> openSound;  // optional

    void OnTriggerStay(engine::Collider& other) override;

  private:
    engine::Routine wait();
    void SetParameters(bool on);
    bool open_ = false;
};

// Swings a leaf to world Euler angles over 1 s with the ease-out quintic curve.
void SwingDoor(engine::GameObject* leaf, const engine::Vec3& eulerDegrees);

}  // namespace game
