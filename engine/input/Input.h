#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// Keys the game reads. The phone's back key arrives as Escape. Both shifts arrive as
// LeftShift, both controls as LeftControl, both alts as LeftAlt, the keypad's Enter as Enter.
// Any of them but Escape can be bound to an action (InputBindings).
enum class Key {
    Escape,
    Space,
    Enter,
    Tab,
    LeftShift,
    LeftControl,
    W,
    A,
    S,
    D,
    Q,
    E,
    F,
    R,
    Up,
    Down,
    Left,
    Right,
    B,
    C,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    LeftAlt,
    Backspace,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    Count
};

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

// A pointer's phase: a finger (or the mouse's left button) going down, moving, going up.
enum class TouchPhase { Down, Move, Up };

// A game controller's buttons and axes, by position on the pad (south is A on most pads).
enum class PadButton {
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,  // a trigger pulled past half way is down
    RightTrigger,
    Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// What the player does in a house, whichever device does it. The keyboard's keys and the
// controller's buttons reach these through the bindings (InputBindings), which the player may
// change; the on-screen touch controls press them directly. Turning by keys is for players
// without a mouse; the controller turns with its right stick.
enum class Action {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    TurnLeft,
    TurnRight,
    Use,
    Sprint,
    Flashlight,
    LeanLeft,
    LeanRight,
    Count
};
// "MoveForward", "Use" ... as preference keys and scripts write them.
const char* ActionName(Action action);
std::optional<Action> ActionFromName(std::string_view name);

// Names as scripts and replays write them: "south", "start", "leftshoulder", "dpup" ...;
// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger". "a", "b", "x", "y"
// are accepted for the four face buttons; "lefttrigger" and "righttrigger" as buttons are the
// triggers pulled past half way.
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton button);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
const char* PadAxisName(PadAxis axis);

// Sees every feeding call as it is made: what a session recorder writes down. The calls
// Input makes on its own behalf (a controller button pressing its key) are not reported again;
// telling a device's feeds from those the frame's own logic makes (an on-screen button
// pressing its key) is the observer's business.
class InputObserver {
  public:
    virtual ~InputObserver() = default;
    virtual void OnPressKey(Key key) = 0;
    virtual void OnSetKeyHeld(Key key, bool held) = 0;
    virtual void OnSetAxis(std::string_view name, float value) = 0;
    virtual void OnAddLookDelta(float dx, float dy) = 0;
    virtual void OnFeedTouch(TouchPhase phase, int id, Vec2 windowPoint) = 0;
    virtual void OnFeedPadButton(PadButton button, bool down) = 0;
    virtual void OnFeedPadAxis(PadAxis axis, float value) = 0;
    virtual void OnSetWindowSize(int width, int height) = 0;
};

// The screen's UI, as input hands things on to it (the UI sits above input; the runtime
// connects the two with Input::SetUI): pointers go to its controls first, the menus take their
// keys before the game reads them, and pointers are given on the screen the UI is laid out on.
class InputUI {
  public:
    virtual ~InputUI() = default;
    // A pointer in screen pixels (origin bottom-left). Down: true when a control took it, so
    // it does not turn the view.
    virtual bool PointerDown(Vec2 screenPoint, int id) = 0;
    virtual void PointerMove(Vec2 screenPoint, int id) = 0;
    virtual void PointerUp(Vec2 screenPoint, int id) = 0;
    // The menus move their focus with this frame's keys and buttons, consuming what they use.
    virtual void Navigate() = 0;
    // The screen the UI is laid out on, in pixels.
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

// Per-frame input state. Devices (SDL in a window, the on-screen touch controls, automation)
// feed it between frames; game code reads it during the frame. A key that went down is
// reported by GetKeyDown in exactly one frame.
//
// Everything a player does reaches the game through the feeding calls below (keys, axes,
// look deltas, pointers, the controller), so whatever watches them sees a whole session.
//
// The controller's sticks are read here: the left stick walks ("Joystick Move X/Y"), the right
// stick looks (up to kPadLookSpeed degrees a second). Its buttons reach the game's actions
// through the bindings (south uses, north the flashlight, a trigger or a left-stick click
// sprints, the shoulders lean, the D-pad walks); start, back and east are the phone's back
// key (Escape: pause in a house), which no binding takes.
//
// While a menu or panel takes the keyboard and the controller (UINavigation), the keys and
// buttons it moves with (arrows, Enter, Tab, the D-pad, south, the left stick) are its own:
// they press no action and walk no one until it lets go of them.
class Input {
  public:
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKey(Key key);      // held this frame
    static bool GetKeyUp(Key key);    // released this frame
    // An action, from its bound keys and buttons and the on-screen controls.
    static bool GetActionDown(Action action);  // went down this frame
    static bool GetAction(Action action);      // held this frame
    // Named axes: "Joystick Move Y", "Joystick Move X", "Look X", "Look Y", in -1..1 (look
    // axes are degrees of turn this frame). Unknown names read 0. The movement axes include
    // the controller's left stick and the movement actions; the look axes the turning ones.
    static float GetAxis(std::string_view name);

    // The controller as it stands this frame (sticks with their dead zone taken out,
    // -1..1 with y down as the pad reports it; triggers 0..1).
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);  // went down this frame
    static float GetPadAxis(PadAxis axis);
    // True from a controller's first button or stick push until the next touch: the screen
    // may then keep its touch controls out of the way.
    static bool padInUse();

    // --- feeding ---
    static void PressKey(Key key);               // down in the next frame, up after it
    static void SetKeyHeld(Key key, bool held);  // held from the next frame until released
    // The on-screen controls press actions themselves, as PressKey and SetKeyHeld do keys.
    static void PressAction(Action action);
    static void SetActionHeld(Action action, bool held);
    static void SetAxis(std::string_view name, float value);  // until changed
    // Look deltas accumulate until the next frame reads them.
    static void AddLookDelta(float dx, float dy);

    // A pointer at `windowPoint`: window pixels from the window's top-left corner. Fingers
    // are numbered from 1, the mouse is 0. Queued, and routed in order when the next frame
    // begins: to the UI first (InputUI); a finger that went down on no control turns the
    // view as it drags, as the look area does.
    static void FeedTouch(TouchPhase phase, int id, Vec2 windowPoint);
    // Where pointer `id` was last fed while down, if it is down.
    static std::optional<Vec2> TouchPosition(int id);
    // A controller button going down or up; a press and release fed between two frames
    // still gives one key-down.
    static void FeedPadButton(PadButton button, bool down);
    // A controller axis' raw value: sticks -1..1 (y down), triggers 0..1. Kept until changed.
    static void FeedPadAxis(PadAxis axis, float value);

    // The window's size in window pixels, to map pointers onto the screen the UI is laid out
    // on (InputUI). 0 x 0 (the default, and headless runs): the window is that screen.
    static void SetWindowSize(int width, int height);
    // Window pixels (origin top-left) to screen pixels (origin bottom-left).
    static Vec2 WindowToScreen(Vec2 windowPoint);

    // For this frame's remaining readers, a key or button reads as neither down nor held, and
    // the left stick as at rest: the menu that took them has used them (UINavigation).
    static void Consume(Key key);
    static void Consume(PadButton button);
    static void ConsumeLeftStick();

    static constexpr float kPadDeadZone = 0.15f;       // of a stick's travel
    static constexpr float kPadLookSpeed = 150;        // degrees a second at full tilt
    static constexpr float kTouchLookPerScreen = 180;  // degrees per drag across the height
    static constexpr float kKeyTurnSpeed = 120;        // degrees a second, turning by keys

    // The one observer of the feeding calls (null: none); it must outlive its registration.
    static void SetObserver(InputObserver* observer);
    // The UI pointers and menu keys go to (null: none; pointers then only turn the view, on
    // a screen the window's size). It must outlive its registration; Reset keeps it.
    static void SetUI(InputUI* ui);

    // Frame loop: routes the pointers, applies what was fed since the last frame, lets the
    // menus move their focus (InputUI::Navigate), then works out the actions.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
