#pragma once

#include <string>

#include "engine/core/EventValue.h"

namespace services {

// The engine vendor's analytics service: custom events with optional parameters.
class Analytics {
  public:
    // {"ev":"analytics","name":…,"params":{…}}
    static void CustomEvent(const std::string& name,
                            const engine::EventValue::Fields& parameters = {});
    static int sentCount();  // events sent in this run
    static void Reset();
};

}  // namespace services
