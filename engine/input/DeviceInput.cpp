/*
 * Turns SDL events into calls on Input: keys, pointers, look movement and pad controls. Handle
 * takes one event at a time, maps its SDL code through KeyFor, PadButtonFor or PadAxisFor, and
 * drops what has no counterpart. The file-wide `st` carries what must be remembered between
 * events: the mouse button, the number given to each finger and the opened pads. Reset closes
 * those pads and returns that memory to its initial values.
 */
#include "engine/input/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/input/Input.h"

namespace engine {

namespace {

// Pointer id 0 belongs to the mouse, and fingers use 1 to 999, so the two cannot collide in Input.
struct State {
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id
    int nextFinger = 1;
    // Keyed by instance id, the id that a removal event carries. The handles are raw and must be
    // closed by hand.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
};
State st;

// Works on scancodes, which name key positions, so the result does not follow the user's keyboard
// layout. Keys without a counterpart give nullopt, and Handle ignores them.
std::optional<Key> KeyFor(SDL_Scancode sc) {
    // Letters and digits run in order in both.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        // SDL_SCANCODE_C lies 2 after SDL_SCANCODE_A, giving 'C' and the name "C".
        const char name[2] = {static_cast<char>('A' + (sc - SDL_SCANCODE_A)), 0};
        return KeyFromName(name);
    }
    // SDL puts 0 after 9, so 0 has its own case below. SDL_SCANCODE_3 becomes Num1 + 2, which
    // relies on Num1 to Num9 being consecutive in Key.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        // Android's back button arrives as this code and so acts as Escape.
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return std::nullopt;
    }
}

// SDL names the face buttons after the Xbox layout, while PadButton names them by position: A is
// the bottom one, hence South.
std::optional<PadButton> PadButtonFor(Uint8 b) {
    switch (static_cast<SDL_GameControllerButton>(b)) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

std::optional<PadAxis> PadAxisFor(Uint8 a) {
    switch (static_cast<SDL_GameControllerAxis>(a)) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::RightTrigger;
        default:
            return std::nullopt;
    }
}

// A pad that goes away lets go of everything it held.
void ReleasePad() {
    // No record is kept here of which buttons were down, so a release is fed for each one. Both
    // loops rely on Count coming last in its enum.
    for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b)
        Input::FeedPadButton(static_cast<PadButton>(b), false);
    // A removed pad sends no further motion, so a stick left tilted would otherwise keep its last
    // value.
    for (size_t a = 0; a < static_cast<size_t>(PadAxis::Count); ++a)
        Input::FeedPadAxis(static_cast<PadAxis>(a), 0);
}

void KeyChange(Key k, bool down, bool repeat) {
    // The system's auto-repeat is dropped, so holding a key down gives a single PressKey. A
    // release only clears the held state.
    if (repeat) return;
    if (down) Input::PressKey(k);
    Input::SetKeyHeld(k, down);
}

}  // namespace

// `ww` and `wh` scale the finger positions and are passed on to Input before the event is handled;
// the last two parameters are unused.
void DeviceInput::Handle(const SDL_Event& e, int ww, int wh, int, int) {
    Input::SetWindowSize(ww, wh);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (auto k = KeyFor(sc)) KeyChange(*k, down, e.key.repeat != 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // Remembered for the motion case, which needs it to tell a drag from looking around.
            st.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            Input::FeedTouch(st.mouseDown ? TouchPhase::Down : TouchPhase::Up, 0,
                             {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // With the button held, motion is a drag of pointer 0, even in relative mode. Without
            // it, motion turns the view, and only in relative mode. SDL's y grows downwards, hence
            // the minus: yrel -4 gives a look delta of +4 times the factor.
            if (st.mouseDown)
                Input::FeedTouch(TouchPhase::Move, 0,
                                 {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            else if (SDL_GetRelativeMouseMode())
                Input::AddLookDelta(static_cast<float>(e.motion.xrel) * kMouseDegreesPerPixel,
                                    -static_cast<float>(e.motion.yrel) * kMouseDegreesPerPixel);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids are large and arbitrary; the game numbers fingers from 1.
            const Vec2 p{e.tfinger.x * static_cast<float>(ww),
                         e.tfinger.y * static_cast<float>(wh)};
            if (e.type == SDL_FINGERDOWN) {
                const int id = st.nextFinger++;
                // After 999 has been handed out the count returns to 1, skipping the mouse's 0.
                if (st.nextFinger > 999) st.nextFinger = 1;
                st.fingers[e.tfinger.fingerId] = id;
                Input::FeedTouch(TouchPhase::Down, id, p);
                break;
            }
            auto it = st.fingers.find(e.tfinger.fingerId);
            // A finger whose press was not recorded, for example one already down at a Reset, is
            // ignored until it touches again.
            if (it == st.fingers.end()) break;
            // Copied first, because the erase below invalidates the iterator.
            const int id = it->second;
            if (e.type == SDL_FINGERUP) st.fingers.erase(it);
            Input::FeedTouch(e.type == SDL_FINGERUP ? TouchPhase::Up : TouchPhase::Move, id, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, whereas in the removal event it is an instance id,
            // so the instance id is looked up for the key. A pad that fails to open is left out.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                st.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = st.pads.find(e.cdevice.which); it != st.pads.end()) {
                SDL_GameControllerClose(it->second);
                st.pads.erase(it);
                // Reached only for a pad that was opened here.
                ReleasePad();
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The event's pad id is not looked at, so all opened pads drive the same set of
            // buttons and axes.
            if (auto b = PadButtonFor(e.cbutton.button))
                Input::FeedPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = PadAxisFor(e.caxis.axis))
                Input::FeedPadAxis(
                    *a, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
            break;
        default:
            break;
    }
}

void DeviceInput::EndPoll() {
    // The keys walk through the bindings (Input's actions); nothing to add up here.
}

void DeviceInput::Reset() {
    // Must come before the assignment below, which discards the only copies of the handles.
    for (auto& [id, pad] : st.pads) SDL_GameControllerClose(pad);
    st = State{};
}

}  // namespace engine
