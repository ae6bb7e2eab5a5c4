/*
 * Ties a pause of the engine's activity to an object's lifetime, resuming only on the engine it
 * paused.
 */
#include "engine/runtime/ActivityPause.h"

#include "engine/runtime/Engine.h"

namespace engine {

const char* PauseReasonName(PauseReason why) {
    switch (why) {
        case PauseReason::FullScreenAd:
            return "full-screen-ad";
        case PauseReason::Background:
            return "background";
    }
    return "?";
}

ActivityPause::ActivityPause(PauseReason why) : why_(why) {
    if (Engine* e = Engine::instance()) {
        e->PauseActivity(why);
        engineSerial_ = e->serial();
    }
}

ActivityPause::~ActivityPause() {
    // The serial tells a replaced engine from the paused one, even at the same address.
    Engine* e = Engine::instance();
    if (e && engineSerial_ != 0 && e->serial() == engineSerial_) e->ResumeActivity(why_);
}

}  // namespace engine
