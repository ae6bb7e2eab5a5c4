#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace game {

// A picture's hanging spot on the wall: the player walking in hangs picture K (shows element
// K-1 of WallPictures), adds one to the session's picture counter, and removes `Cube`, the
// spot's own trigger, so it counts once. Other colliders are ignored. The picture thuds onto
// its nail as it appears.
template <int K>
class TriggerWallCube : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Cube;
    std::shared_ptr<engine::AudioClip> hangSound;  // optional

    void OnTriggerEnter(engine::Collider& other) override;
};

class TriggerWallCube1 : public TriggerWallCube<1> {};
class TriggerWallCube2 : public TriggerWallCube<2> {};
class TriggerWallCube3 : public TriggerWallCube<3> {};
class TriggerWallCube4 : public TriggerWallCube<4> {};
class TriggerWallCube5 : public TriggerWallCube<5> {};
class TriggerWallCube6 : public TriggerWallCube<6> {};

// While the player stands in it, a hint shows that the room key (KeyPopUp) or the lock pick
// (LockPickPopUp) is needed; any collider leaving hides it until the next step finds the
// player still inside.
class HintTrigger : public engine::Script {
  public:
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  protected:
    virtual engine::GameObject* Hint() const = 0;
};

class KeyPopUp : public HintTrigger {
  protected:
    engine::GameObject* Hint() const override;
};

class LockPickPopUp : public HintTrigger {
  protected:
    engine::GameObject* Hint() const override;
};

}  // namespace game
