/*
 * Models a social SDK whose start-up finishes later, through a ServiceClock timer. Init stores the
 * visibility callback at once, and the timer then settles whether the SDK counts as initialised.
 * Until that succeeds, activations are not counted and app events do not reach the EventStream.
 */
#include "services/SocialSdk.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "services/ServiceClock.h"

namespace services {

namespace {
struct State {
    bool initialized = false;
    bool initFails = false;
    bool initPending = false;
    int activations = 0;
    SocialSdk::VisibilityCallback visibility;
};
State state;
}  // namespace

void SocialSdk::Init(InitCallback onInit, VisibilityCallback onVisibility) {
    state.visibility = std::move(onVisibility);
    state.initPending = true;
    ServiceClock::After(0.3, [onInit = std::move(onInit)] {
        state.initPending = false;
        // The failure flag is read when the timer runs, so SetInitFails still counts after Init
        // was called. onInit is called on failure too, and the game has to ask IsInitialized() for
        // the result.
        state.initialized = !state.initFails;
        if (onInit) onInit();
    });
}

bool SocialSdk::IsInitialized() {
    return state.initialized;
}

void SocialSdk::ActivateApp() {
    if (state.initialized) ++state.activations;
}

int SocialSdk::activations() {
    return state.activations;
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const engine::EventValue::Fields& parameters) {
    if (!state.initialized) {
        engine::Log::WarningOnce("social-sdk-not-initialised",
                                 "Social SDK: not initialised, app events are dropped");
        return;
    }
    engine::EventValue::Fields fields{{"name", name}};
    if (valueToSum) fields.emplace_back("value", *valueToSum);
    fields.emplace_back("params", engine::EventValue::Object(parameters));
    engine::EventStream::Emit("appevent", std::move(fields));
}

void SocialSdk::SetInitFails(bool fails) {
    state.initFails = fails;
}

void SocialSdk::SimulateVisibility(bool shown) {
    if (state.visibility) state.visibility(shown);
}

void SocialSdk::Reset() {
    // Leaves a timer started by Init in the queue; Services::ResetAll drops it through
    // ServiceClock::Reset.
    state = State{};
}

}  // namespace services
