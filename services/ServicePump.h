#pragma once

#include "engine/core/Behaviour.h"

namespace services {

// Lives on the "Ad Services" object, kept across scene loads, and runs the stand-ins'
// timers and loads once per frame.
class ServicePump : public engine::Behaviour {
  public:
    void Update() override;
};

}  // namespace services
