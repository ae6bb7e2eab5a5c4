#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The registry through which level scripts reach the running level's player and kid.
class StartManager : public engine::Script {
  public:
    // The first-person kit's player component of the running level. Held as a plain component
    // until the kit's player type exists in this build.
    engine::Ref<engine::Component> Player;
    engine::Ref<engine::GameObject> KidBoyP;  // the kid switched on when freed

    static inline engine::Ref<StartManager> SM;

    void Start() override;
};

}  // namespace game
