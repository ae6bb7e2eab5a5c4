#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Selectable;
}

namespace game {

// A locked house shows a lock instead of its number: on a level button, it shows `Lock` while
// the button cannot be pressed and `Number` once the menu shell has unlocked it.
class LockedLevelLook : public engine::Script {
  public:
    engine::Ref<engine::Selectable> Button;
    engine::Ref<engine::GameObject> Lock;
    engine::Ref<engine::GameObject> Number;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

  private:
    void Refresh();
};

}  // namespace game
