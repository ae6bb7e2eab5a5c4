#include "engine/input/Input.h"

#include <array>
#include <map>

namespace engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr std::array<const char*, kKeys> kNames{"Escape", "Space", "Enter", "Tab", "LeftShift",
                                                "LeftControl", "W", "A", "S", "D", "Q", "E", "F",
                                                "R", "Up", "Down", "Left", "Right"};

struct State {
    std::array<bool, kKeys> held{};      // this frame
    std::array<bool, kKeys> wasHeld{};   // last frame
    std::array<bool, kKeys> pressQueued{};
    std::array<bool, kKeys> holdRequest{};
    std::array<bool, kKeys> pulse{};     // a queued press shown as held for one frame
    std::map<std::string, float, std::less<>> axes;
    float lookX = 0, lookY = 0, pendingLookX = 0, pendingLookY = 0;
};
State s;
size_t Index(Key k) { return static_cast<size_t>(k); }
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    if (name == "Back") return Key::Escape;
    return std::nullopt;
}

const char* KeyName(Key key) { return kNames[Index(key)]; }

bool Input::GetKeyDown(Key k) { return s.held[Index(k)] && !s.wasHeld[Index(k)]; }
bool Input::GetKey(Key k) { return s.held[Index(k)]; }
bool Input::GetKeyUp(Key k) { return !s.held[Index(k)] && s.wasHeld[Index(k)]; }

float Input::GetAxis(std::string_view name) {
    if (name == "Look X") return s.lookX;
    if (name == "Look Y") return s.lookY;
    auto it = s.axes.find(name);
    return it == s.axes.end() ? 0.0f : it->second;
}

void Input::PressKey(Key k) { s.pressQueued[Index(k)] = true; }
void Input::SetKeyHeld(Key k, bool held) { s.holdRequest[Index(k)] = held; }
void Input::SetAxis(std::string_view name, float value) { s.axes.insert_or_assign(std::string(name), value); }
void Input::AddLookDelta(float dx, float dy) {
    s.pendingLookX += dx;
    s.pendingLookY += dy;
}

void Input::BeginFrame() {
    s.wasHeld = s.held;
    for (size_t i = 0; i < kKeys; ++i) {
        // A press after a frame in which the key was already down needs an up frame first,
        // or it would not register as a new key-down.
        if (s.pressQueued[i] && s.wasHeld[i] && !s.holdRequest[i]) {
            s.held[i] = false;
            continue;
        }
        s.held[i] = s.holdRequest[i] || s.pressQueued[i];
        s.pressQueued[i] = false;
    }
    s.lookX = s.pendingLookX;
    s.lookY = s.pendingLookY;
    s.pendingLookX = s.pendingLookY = 0;
}

void Input::Reset() { s = State{}; }

}  // namespace engine
