#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr std::array<const char*, kKeys> kNames{"Escape", "Space", "Enter", "Tab", "LeftShift",
                                                "LeftControl", "W", "A", "S", "D", "Q", "E", "F",
                                                "R", "Up", "Down", "Left", "Right"};
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
constexpr std::array<const char*, kPadButtons> kPadButtonNames{
    "south",      "east",         "west",          "north", "back",   "start",  "leftstick",
    "rightstick", "leftshoulder", "rightshoulder", "dpup",  "dpdown", "dpleft", "dpright"};
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);
constexpr std::array<const char*, kPadAxes> kPadAxisNames{"leftx",  "lefty",       "rightx",
                                                          "righty", "lefttrigger", "righttrigger"};

// The controller's buttons as the game's keys (see Input).
struct PadKey {
    PadButton button;
    Key key;
};
constexpr PadKey kPadKeys[] = {
    {PadButton::South, Key::Space},     {PadButton::North, Key::F},
    {PadButton::East, Key::Escape},     {PadButton::Start, Key::Escape},
    {PadButton::Back, Key::Escape},     {PadButton::LeftShoulder, Key::Q},
    {PadButton::RightShoulder, Key::E}, {PadButton::LeftStick, Key::LeftShift},
};
constexpr float kTriggerPressed = 0.5f;  // a trigger past half way holds its key

struct Fed {
    TouchPhase phase;
    int id;
    Vec2 point;  // window pixels
};

struct State {
    std::array<bool, kKeys> held{};      // this frame
    std::array<bool, kKeys> wasHeld{};   // last frame
    std::array<bool, kKeys> pressQueued{};
    std::array<bool, kKeys> wentDown{};  // this frame
    std::array<bool, kKeys> wentUp{};    // this frame
    std::array<bool, kKeys> holdRequest{};
    std::map<std::string, float, std::less<>> axes;
    float lookX = 0, lookY = 0, pendingLookX = 0, pendingLookY = 0;

    std::array<bool, kPadButtons> padDown{};
    std::array<float, kPadAxes> padRaw{};
    bool padInUse = false;

    std::vector<Fed> fed;            // pointers waiting for the next frame
    std::map<int, Vec2> fedDown;     // pointers down, where they were last fed (window px)
    std::map<int, Vec2> worldDrags;  // pointers that went down on no control (screen px)
    int windowW = 0, windowH = 0;
};
State s;
InputObserver* observer = nullptr;  // outside State: Reset() keeps it
size_t Index(Key k) { return static_cast<size_t>(k); }

template <class E, size_t N>
std::optional<E> FromName(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

// A stick's two raw axes with the dead zone taken out: radial, so diagonals stay true, and
// rescaled so the stick still reaches full tilt.
Vec2 Stick(PadAxis x, PadAxis y) {
    const Vec2 raw{s.padRaw[static_cast<size_t>(x)], s.padRaw[static_cast<size_t>(y)]};
    const float len = glm::length(raw);
    if (len < Input::kPadDeadZone) return Vec2(0);
    const float scaled = std::min(1.0f, (len - Input::kPadDeadZone) / (1 - Input::kPadDeadZone));
    return raw * (scaled / len);
}

bool PadHolds(Key key) {
    for (const PadKey& m : kPadKeys)
        if (m.key == key && s.padDown[static_cast<size_t>(m.button)]) return true;
    if (key == Key::LeftShift)
        return s.padRaw[static_cast<size_t>(PadAxis::LeftTrigger)] > kTriggerPressed ||
               s.padRaw[static_cast<size_t>(PadAxis::RightTrigger)] > kTriggerPressed;
    return false;
}

void Route(const Fed& f) {
    const Vec2 p = Input::WindowToScreen(f.point);
    switch (f.phase) {
        case TouchPhase::Down:
            s.worldDrags.erase(f.id);
            EventSystem::PointerDown(p, f.id);
            if (!EventSystem::IsPointerCaptured(f.id)) s.worldDrags[f.id] = p;
            return;
        case TouchPhase::Move:
            if (auto it = s.worldDrags.find(f.id); it != s.worldDrags.end()) {
                const Vec2 d = p - it->second;
                it->second = p;
                const float k = Input::kTouchLookPerScreen /
                                static_cast<float>(std::max(1, UIScreen::height()));
                Input::AddLookDelta(d.x * k, d.y * k);
            } else {
                EventSystem::PointerMove(p, f.id);
            }
            return;
        case TouchPhase::Up:
            s.worldDrags.erase(f.id);
            EventSystem::PointerUp(p, f.id);
            return;
    }
}
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    if (name == "Back") return Key::Escape;
    return std::nullopt;
}

const char* KeyName(Key key) { return kNames[Index(key)]; }

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    if (name == "a") return PadButton::South;
    if (name == "b") return PadButton::East;
    if (name == "x") return PadButton::West;
    if (name == "y") return PadButton::North;
    return FromName<PadButton>(kPadButtonNames, name);
}
const char* PadButtonName(PadButton b) {
    return kPadButtonNames[static_cast<size_t>(b)];
}
std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    return FromName<PadAxis>(kPadAxisNames, name);
}
const char* PadAxisName(PadAxis a) {
    return kPadAxisNames[static_cast<size_t>(a)];
}

bool Input::GetKeyDown(Key k) { return s.wentDown[Index(k)]; }
bool Input::GetKey(Key k) { return s.held[Index(k)]; }
bool Input::GetKeyUp(Key k) { return s.wentUp[Index(k)]; }

float Input::GetAxis(std::string_view name) {
    if (name == "Look X") return s.lookX;
    if (name == "Look Y") return s.lookY;
    auto it = s.axes.find(name);
    const float v = it == s.axes.end() ? 0.0f : it->second;
    if (name == "Joystick Move X") return std::clamp(v + GetPadAxis(PadAxis::LeftX), -1.0f, 1.0f);
    // The pad's y is down, the axis' up.
    if (name == "Joystick Move Y") return std::clamp(v - GetPadAxis(PadAxis::LeftY), -1.0f, 1.0f);
    return v;
}

bool Input::GetPadButton(PadButton b) {
    return s.padDown[static_cast<size_t>(b)];
}

float Input::GetPadAxis(PadAxis a) {
    switch (a) {
        case PadAxis::LeftX:
            return Stick(PadAxis::LeftX, PadAxis::LeftY).x;
        case PadAxis::LeftY:
            return Stick(PadAxis::LeftX, PadAxis::LeftY).y;
        case PadAxis::RightX:
            return Stick(PadAxis::RightX, PadAxis::RightY).x;
        case PadAxis::RightY:
            return Stick(PadAxis::RightX, PadAxis::RightY).y;
        default:
            return std::clamp(s.padRaw[static_cast<size_t>(a)], 0.0f, 1.0f);
    }
}

bool Input::padInUse() {
    return s.padInUse;
}

void Input::SetObserver(InputObserver* o) {
    observer = o;
}

void Input::PressKey(Key k) {
    if (observer) observer->OnPressKey(k);
    s.pressQueued[Index(k)] = true;
}
void Input::SetKeyHeld(Key k, bool held) {
    if (observer) observer->OnSetKeyHeld(k, held);
    s.holdRequest[Index(k)] = held;
}
void Input::SetAxis(std::string_view name, float value) {
    if (observer) observer->OnSetAxis(name, value);
    s.axes.insert_or_assign(std::string(name), value);
}
void Input::AddLookDelta(float dx, float dy) {
    if (observer) observer->OnAddLookDelta(dx, dy);
    s.pendingLookX += dx;
    s.pendingLookY += dy;
}

void Input::FeedTouch(TouchPhase phase, int id, Vec2 windowPoint) {
    if (id < 0) return;
    if (observer) observer->OnFeedTouch(phase, id, windowPoint);
    if (phase == TouchPhase::Up)
        s.fedDown.erase(id);
    else
        s.fedDown[id] = windowPoint;
    if (phase == TouchPhase::Down) s.padInUse = false;
    s.fed.push_back({phase, id, windowPoint});
}

std::optional<Vec2> Input::TouchPosition(int id) {
    auto it = s.fedDown.find(id);
    if (it == s.fedDown.end()) return std::nullopt;
    return it->second;
}

void Input::FeedPadButton(PadButton b, bool down) {
    const size_t i = static_cast<size_t>(b);
    if (i >= kPadButtons) return;
    if (observer) observer->OnFeedPadButton(b, down);
    if (down && !s.padDown[i]) {
        s.padInUse = true;
        // A tap shorter than a frame still counts.
        for (const PadKey& m : kPadKeys)
            if (m.button == b) s.pressQueued[Index(m.key)] = true;
    }
    s.padDown[i] = down;
}

void Input::FeedPadAxis(PadAxis a, float value) {
    const size_t i = static_cast<size_t>(a);
    if (i >= kPadAxes || !std::isfinite(value)) return;
    if (observer) observer->OnFeedPadAxis(a, value);
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    if (trigger && value > kTriggerPressed && s.padRaw[i] <= kTriggerPressed) {
        s.pressQueued[Index(Key::LeftShift)] = true;
        s.padInUse = true;
    }
    if (!trigger && std::abs(value) > 0.5f) s.padInUse = true;  // not mere drift
    s.padRaw[i] = value;
}

void Input::SetWindowSize(int width, int height) {
    if (observer) observer->OnSetWindowSize(width, height);
    s.windowW = std::max(0, width);
    s.windowH = std::max(0, height);
}

Vec2 Input::WindowToScreen(Vec2 p) {
    const float sw = static_cast<float>(UIScreen::width());
    const float sh = static_cast<float>(UIScreen::height());
    const float ww = s.windowW > 0 ? static_cast<float>(s.windowW) : sw;
    const float wh = s.windowH > 0 ? static_cast<float>(s.windowH) : sh;
    return {p.x * sw / ww, sh - p.y * sh / wh};
}

void Input::BeginFrame() {
    // Pointers first: the controls they press feed keys and axes for this same frame.
    std::vector<Fed> fed;
    fed.swap(s.fed);
    for (const Fed& f : fed) Route(f);

    s.wasHeld = s.held;
    for (size_t i = 0; i < kKeys; ++i) {
        const bool hold = s.holdRequest[i] || PadHolds(static_cast<Key>(i));
        const bool pressed = s.pressQueued[i];
        s.pressQueued[i] = false;
        s.held[i] = hold || pressed;
        // A press fed after a frame in which the key was down is a release and a new press
        // between the two frames: it goes down in this frame all the same (and up, for the
        // release), as a quick second tap does.
        s.wentDown[i] = pressed || (s.held[i] && !s.wasHeld[i]);
        s.wentUp[i] = s.wasHeld[i] && (!s.held[i] || pressed);
    }
    const Vec2 look = Stick(PadAxis::RightX, PadAxis::RightY);
    const float turn = kPadLookSpeed * Time::unscaledDeltaTime();
    // Squared response: small pushes aim finely, a full push turns fast.
    s.lookX = s.pendingLookX + look.x * std::abs(look.x) * turn;
    s.lookY = s.pendingLookY - look.y * std::abs(look.y) * turn;
    s.pendingLookX = s.pendingLookY = 0;
}

void Input::Reset() { s = State{}; }

}  // namespace engine
