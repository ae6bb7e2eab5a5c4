#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace kit {
class Player;
}

namespace game {

// The registry through which level scripts reach the running level's player and kid.
class StartManager : public engine::Script {
  public:
    engine::Ref<kit::Player> Player;          // the player character of the running level
    engine::Ref<engine::GameObject> KidBoyP;  // the kid switched on when freed

    static inline engine::Ref<StartManager> SM;

    void Start() override;
};

}  // namespace game
