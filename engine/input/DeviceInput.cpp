#include "engine/input/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

struct State {
    bool w = false, a = false, s = false, d = false;
    float stickX = 0, stickY = 0, lookX = 0, lookY = 0;
    float writtenX = 0, writtenY = 0;
    bool mouseDown = false;
    bool padSprint = false;               // a left trigger holds sprint
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id
    int nextFinger = 1;
    std::map<SDL_JoystickID, SDL_GameController*> pads;
};
State st;

std::optional<Key> KeyFor(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_R:
            return Key::R;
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

std::optional<Key> KeyFor(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::F;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Key::Q;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::E;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return Key::LeftShift;
        default:
            return std::nullopt;
    }
}

void KeyChange(Key k, bool down, bool repeat) {
    if (repeat) return;
    if (down) Input::PressKey(k);
    Input::SetKeyHeld(k, down);
}

float StickValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// Window coordinates to layout pixels (origin bottom-left).
Vec2 ToScreen(float x, float y, int ww, int wh, int pw, int ph) {
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(ph) - y * sy};
}

}  // namespace

void DeviceInput::Handle(const SDL_Event& e, int ww, int wh, int pw, int ph) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Scancode sc = e.key.keysym.scancode;
            if (sc == SDL_SCANCODE_W || sc == SDL_SCANCODE_UP) st.w = down;
            if (sc == SDL_SCANCODE_S || sc == SDL_SCANCODE_DOWN) st.s = down;
            if (sc == SDL_SCANCODE_A || sc == SDL_SCANCODE_LEFT) st.a = down;
            if (sc == SDL_SCANCODE_D || sc == SDL_SCANCODE_RIGHT) st.d = down;
            if (auto k = KeyFor(sc)) KeyChange(*k, down, e.key.repeat != 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                    ww, wh, pw, ph);
            st.mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
            if (st.mouseDown)
                EventSystem::PointerDown(p, 0);
            else
                EventSystem::PointerUp(p, 0);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                    ww, wh, pw, ph);
            if (EventSystem::IsPointerCaptured(0))
                EventSystem::PointerMove(p, 0);
            else if (st.mouseDown || SDL_GetRelativeMouseMode())
                Input::AddLookDelta(static_cast<float>(e.motion.xrel) * kMouseDegreesPerPixel,
                                    -static_cast<float>(e.motion.yrel) * kMouseDegreesPerPixel);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * static_cast<float>(pw),
                         (1 - e.tfinger.y) * static_cast<float>(ph)};
            if (e.type == SDL_FINGERDOWN) {
                const int id = st.nextFinger++;
                if (st.nextFinger > 999) st.nextFinger = 1;
                st.fingers[e.tfinger.fingerId] = id;
                EventSystem::PointerDown(p, id);
                break;
            }
            auto it = st.fingers.find(e.tfinger.fingerId);
            if (it == st.fingers.end()) break;
            const int id = it->second;
            if (e.type == SDL_FINGERUP) {
                EventSystem::PointerUp(p, id);
                st.fingers.erase(it);
            } else if (EventSystem::IsPointerCaptured(id)) {
                EventSystem::PointerMove(p, id);
            } else {
                // A drag over the world turns the view, as the look pad does.
                const float k = 180.0f;
                Input::AddLookDelta(
                    e.tfinger.dx * k * static_cast<float>(pw) / static_cast<float>(std::max(1, ph)),
                    -e.tfinger.dy * k);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                st.pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = st.pads.find(e.cdevice.which); it != st.pads.end()) {
                SDL_GameControllerClose(it->second);
                st.pads.erase(it);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto k = KeyFor(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                KeyChange(*k, e.type == SDL_CONTROLLERBUTTONDOWN, false);
            break;
        default:
            break;
    }
}

void DeviceInput::EndPoll() {
    float sx = 0, sy = 0, lx = 0, ly = 0;
    bool sprint = false;
    for (auto& [id, pad] : st.pads) {
        sx += StickValue(pad, SDL_CONTROLLER_AXIS_LEFTX);
        sy -= StickValue(pad, SDL_CONTROLLER_AXIS_LEFTY);
        lx += StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        ly -= StickValue(pad, SDL_CONTROLLER_AXIS_RIGHTY);
        sprint = sprint || SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000;
    }
    // Any pad's left trigger sprints; written only on a change so Shift keeps working.
    if (sprint != st.padSprint) Input::SetKeyHeld(Key::LeftShift, sprint);
    st.padSprint = sprint;
    const float x = std::clamp(sx + (st.d ? 1.0f : 0.0f) - (st.a ? 1.0f : 0.0f), -1.0f, 1.0f);
    const float y = std::clamp(sy + (st.w ? 1.0f : 0.0f) - (st.s ? 1.0f : 0.0f), -1.0f, 1.0f);
    if (x != st.writtenX) Input::SetAxis("Joystick Move X", x);
    if (y != st.writtenY) Input::SetAxis("Joystick Move Y", y);
    st.writtenX = x;
    st.writtenY = y;
    // The right stick turns at up to 150 degrees a second.
    const float dt = Time::unscaledDeltaTime();
    if (lx != 0 || ly != 0) Input::AddLookDelta(lx * 150 * dt, ly * 150 * dt);
}

void DeviceInput::Reset() {
    for (auto& [id, pad] : st.pads) SDL_GameControllerClose(pad);
    st = State{};
}

}  // namespace engine
