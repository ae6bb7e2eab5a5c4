#pragma once

#include <functional>

namespace engine {

// Where the application stands with the player, as the window (on a phone, the system) tells
// it: in the background (minimised or hidden; on a phone, another app in front) and whether it
// has the focus (on a phone, a call coming in takes it).
//
// Going to the background saves the preferences store and pauses the game's activity for the
// reason Background, so frames stop moving the game and the clock stands still until the
// application comes back; nothing is drawn meanwhile. Losing the focus is counted: a level
// opens its pause menu when the count moves.
class AppLifecycle {
  public:
    static void SetInBackground(bool background);
    static void SetFocused(bool focused);
    static bool inBackground();
    static bool focused();
    // Times the focus was lost since launch.
    static int focusLosses();

    // Told of every change as it is made ("background" or "focus", and the new value): what a
    // session recorder writes down. Empty: none.
    using Observer = std::function<void(const char* what, bool on)>;
    static void SetObserver(Observer observer);

    // A new launch (engine teardown, tests): in front, focused, nothing counted.
    static void Reset();
};

}  // namespace engine
