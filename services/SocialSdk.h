#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/EventValue.h"

namespace services {

// The social SDK the game reports app events to. Init completes after a short delay; app
// events logged before it has initialised are dropped.
class SocialSdk {
  public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool shown)>;

    static void Init(InitCallback onInit, VisibilityCallback onVisibility);
    static bool IsInitialized();
    static void ActivateApp();
    static int activations();  // app activations reported in this run
    // {"ev":"appevent","name":…,"params":{…}} (and "value" when one is given)
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const engine::EventValue::Fields& parameters);

    // Test and QA hooks: make the next Init fail; tell the game it was hidden or shown.
    static void SetInitFails(bool fails);
    static void SimulateVisibility(bool shown);

    static void Reset();
};

}  // namespace services
