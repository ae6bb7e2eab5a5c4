#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keys the game reads. The phone's back key arrives as Escape.
enum class Key {
    Escape, Space, Enter, Tab, LeftShift, LeftControl, W, A, S, D, Q, E, F, R, Up, Down, Left, Right,
    Count
};

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Per-frame input state. Devices (SDL in a window, the on-screen touch controls, automation)
// feed it between frames; game code reads it during the frame. A key that went down is
// reported by GetKeyDown in exactly one frame.
class Input {
public:
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKey(Key key);      // held this frame
    static bool GetKeyUp(Key key);    // released this frame
    // Named axes: "Joystick Move Y", "Joystick Move X", "Look X", "Look Y", in -1..1 (look
    // axes are degrees of turn this frame). Unknown names read 0.
    static float GetAxis(std::string_view name);

    // --- feeding ---
    static void PressKey(Key key);             // down in the next frame, up after it
    static void SetKeyHeld(Key key, bool held);  // held from the next frame until released
    static void SetAxis(std::string_view name, float value);  // until changed
    // Look deltas accumulate until the next frame reads them.
    static void AddLookDelta(float dx, float dy);

    // Frame loop: applies what was fed since the last frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
