/*
 * Turns background and focus notices into one shared state and acts only on changes. Going to the
 * background suspends the engine and then holds an ActivityPause, which coming back releases.
 * Losing focus is only recorded and counted; it pauses nothing here.
 */
#include "engine/runtime/AppLifecycle.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/ActivityPause.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
struct State {
    std::optional<ActivityPause> background;  // held while in the background
    bool focused = true;
    int focusLosses = 0;
};
State& S() {
    static State s;
    return s;
}
AppLifecycle::Observer& TheObserver() {
    static AppLifecycle::Observer o;
    return o;
}
}  // namespace

void AppLifecycle::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

void AppLifecycle::SetInBackground(bool background) {
    State& s = S();
    // A repeated notice stops here, so one trip to the background suspends and pauses once.
    if (background == s.background.has_value()) return;
    // The observer is called before the state changes, so inBackground() still gives the old
    // answer inside it.
    if (TheObserver()) TheObserver()("background", background);
    if (background) {
        // The system may end a background app without a word: commit everything now.
        if (Engine* engine = Engine::instance()) engine->OnSuspend();
        s.background.emplace(PauseReason::Background);
        Log::Info("the application went to the background");
    } else {
        s.background.reset();
        Log::Info("the application came back to the foreground");
    }
}

void AppLifecycle::SetFocused(bool focused) {
    State& s = S();
    if (focused == s.focused) return;
    if (TheObserver()) TheObserver()("focus", focused);
    s.focused = focused;
    if (!focused) ++s.focusLosses;
}

bool AppLifecycle::inBackground() {
    return S().background.has_value();
}
bool AppLifecycle::focused() {
    return S().focused;
}
int AppLifecycle::focusLosses() {
    return S().focusLosses;
}

// Releases a held pause without telling the observer, which stays set.
void AppLifecycle::Reset() {
    State& s = S();
    s.background.reset();
    s.focused = true;
    s.focusLosses = 0;
}

}  // namespace engine
