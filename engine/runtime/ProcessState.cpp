/*
 * Puts process-wide statics back to their launch state: the engine's own in a fixed sequence, then
 * the callbacks layers registered through OnReset, kept in a list that outlives each engine.
 */
#include "engine/runtime/ProcessState.h"

#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

struct LayerReset {
    std::string layer;
    std::function<void()> reset;
};

// Built on first use, so a registration made during static initialisation finds it ready.
std::vector<LayerReset>& LayerResets() {
    static std::vector<LayerReset> resets;
    return resets;
}

}  // namespace

void ProcessState::OnReset(const std::string& layer, std::function<void()> reset) {
    for (LayerReset& r : LayerResets())
        if (r.layer == layer) {
            // The layer keeps its original place in the order.
            r.reset = std::move(reset);
            return;
        }
    LayerResets().push_back({layer, std::move(reset)});
}

void ProcessState::Reset() {
    Time::Reset();
    Input::Reset();  // and its bindings
    AppLifecycle::Reset();
    EventSystem::Reset();  // and the focus (UINavigation)
    UIScreen::Reset();
    RenderSettings::Reset();
    AudioListener::SetVolume(1);
    Log::ResetOnceKeys();
    // A callback must not add a layer: growing the vector would invalidate this loop's iterators.
    for (const LayerReset& r : LayerResets())
        if (r.reset) r.reset();
}

}  // namespace engine
