#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"

namespace game {

// An activation relay: fires its authored lists when its object is shown or hidden.
class EnableDisableHandler : public engine::Script {
  public:
    engine::ActionList onEnableActions;
    engine::ActionList onDisableActions;

    void OnEnable() override { onEnableActions.Invoke(); }
    void OnDisable() override { onDisableActions.Invoke(); }
};

}  // namespace game
