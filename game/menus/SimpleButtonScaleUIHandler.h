#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

// An attention pulse: the object grows towards 1.25 and back to 1 every 0.6 s while it is
// shown.
class SimpleButtonScaleUIHandler : public engine::Script {
  public:
    void OnEnable() override;

    // One pulse; starts the next one as it ends.
    engine::Routine ScaleUp_Down();
};

}  // namespace game
