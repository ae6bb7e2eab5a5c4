#pragma once

#include <string>

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"

namespace kit {

// The usable marker: the player's use action offers an object that carries one (on the object
// the ray hits or on one of its parents). The game's pickups derive from it and override
// PickUpItem; content may instead bind actions to onUse on a plain Usable.
class Usable : public engine::Script {
  public:
    engine::ActionList onUse;  // run by the default PickUpItem
    // What the on-screen use button says it would take or work ("PICTURE"); empty: "USE".
    std::string useLabel;

    // The use action. The default runs onUse.
    virtual void PickUpItem();
};

}  // namespace kit
