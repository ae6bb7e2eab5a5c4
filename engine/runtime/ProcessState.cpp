#include "engine/runtime/ProcessState.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/AppLifecycle.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void ProcessState::Reset() {
    Time::Reset();
    Input::Reset();  // and its bindings
    AppLifecycle::Reset();
    EventSystem::Reset();  // and the focus (UINavigation)
    UIScreen::Reset();
    RenderSettings::Reset();
    AudioListener::SetVolume(1);
    Log::ResetOnceKeys();
}

}  // namespace engine
