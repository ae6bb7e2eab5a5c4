#pragma once

#include "engine/core/ActionList.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

// A fill gauge that authored actions fill in steps of 0.01; armed and started, it watches
// every 0.1 s and, once the fill passes 0.95, fires FillingComplete once, empties and hides.
class SimpleFillAmount_Handler : public engine::Script {
  public:
    static constexpr float kCompleteAbove = 0.95f;  // fill amount that completes the gauge
    static constexpr double kCheckSeconds = 0.1;    // s between checks while armed

    engine::Ref<engine::Image> FillingImage;  // the gauge (fill amount 0..1)
    bool disableFillAmount = false;           // armed; cleared on completion
    engine::ActionList FillingComplete;

    void FillAmountAdder();
    void FillingAmountStatus(bool temp);
    void StartFilling();

    engine::Routine FillingStatus();
};

}  // namespace game
