#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kit {

// The player's view: the camera object, with the references the NPCs start from. An NPC takes
// the player's scene object from playerObj and the weapon set from below weaponObj.
class MainCamera : public engine::Script {
  public:
    static constexpr const char* kTag = "MainCamera";

    engine::Ref<engine::GameObject> playerObj;  // the player's root object
    engine::Ref<engine::GameObject> weaponObj;  // holds the WeaponSet (on it or below it)

    // The main camera: the last one enabled that still lives, or null.
    static MainCamera* main();

    void OnEnable() override;
};

}  // namespace kit
