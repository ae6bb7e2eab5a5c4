/*
 * Gathers what devices feed between frames and settles it once per frame into keys, controller
 * buttons, actions and look axes that game code can query. Most feeding calls just store or queue
 * into one shared state. BeginFrame then routes the pointers, settles keys and buttons, lets the
 * menus consume theirs, and derives the actions and look from what is left. That order matters, as
 * each stage reads what the one before it wrote. Presses are latched in queued flags, so one that
 * begins and ends between two frames is still seen.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputBindings.h"

namespace engine {

namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
// Indexed by the enum's value, so the order must match Key exactly. The array's size comes from
// Count: a name left out compiles and leaves a null pointer at the end, which the lookups would
// then compare against.
constexpr std::array<const char*, kKeys> kNames{
    "Escape", "Space",  "Enter", "Tab", "LeftShift", "LeftControl", "W",       "A",
    "S",      "D",      "Q",     "E",   "F",         "R",           "Up",      "Down",
    "Left",   "Right",  "B",     "C",   "G",         "H",           "I",       "J",
    "K",      "L",      "M",     "N",   "O",         "P",           "T",       "U",
    "V",      "X",      "Y",     "Z",   "0",         "1",           "2",       "3",
    "4",      "5",      "6",     "7",   "8",         "9",           "LeftAlt", "Backspace",
    "Insert", "Delete", "Home",  "End", "PageUp",    "PageDown"};
constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
// Same order rule as for the keys. The last two are spelled like the trigger axes below, so the
// name alone does not tell a button from an axis; the lookup function called decides.
constexpr std::array<const char*, kPadButtons> kPadButtonNames{
    "south",     "east",       "west",         "north",         "back", "start",
    "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown",
    "dpleft",    "dpright",    "lefttrigger",  "righttrigger"};
constexpr size_t kActions = static_cast<size_t>(Action::Count);
constexpr std::array<const char*, kActions> kActionNames{
    "MoveForward", "MoveBack", "MoveLeft",   "MoveRight", "TurnLeft", "TurnRight",
    "Use",         "Sprint",   "Flashlight", "LeanLeft",  "LeanRight"};
constexpr size_t kPadAxes = static_cast<size_t>(PadAxis::Count);
constexpr std::array<const char*, kPadAxes> kPadAxisNames{"leftx",  "lefty",       "rightx",
                                                          "righty", "lefttrigger", "righttrigger"};

// The controller's buttons that are the phone's back key (see Input).
constexpr PadButton kPadBack[] = {PadButton::East, PadButton::Start, PadButton::Back};
constexpr float kTriggerPressed = 0.5f;  // a trigger past half way is down

struct Fed {
    TouchPhase phase;
    int id;
    Vec2 point;  // window pixels
};

// Holds three kinds of data: queued and pending input, which BeginFrame empties; requests and raw
// values, which stay until fed again; and results that are rebuilt each frame. Reset assigns a
// fresh State, so a new field needs a default here to be cleared with the rest.
struct State {
    std::array<bool, kKeys> held{};     // this frame
    std::array<bool, kKeys> wasHeld{};  // last frame
    std::array<bool, kKeys> pressQueued{};
    std::array<bool, kKeys> wentDown{};  // this frame
    std::array<bool, kKeys> wentUp{};    // this frame
    std::array<bool, kKeys> holdRequest{};
    // The transparent comparison lets GetAxis look up a string_view without building a string.
    std::map<std::string, float, std::less<>> axes;
    float lookX = 0, lookY = 0, pendingLookX = 0, pendingLookY = 0;

    std::array<bool, kKeys> keyConsumed{};  // this frame

    std::array<bool, kPadButtons> padDown{};      // as fed
    std::array<bool, kPadButtons> padQueued{};    // went down since the last frame
    std::array<bool, kPadButtons> padHeld{};      // this frame
    std::array<bool, kPadButtons> padWasHeld{};   // last frame
    std::array<bool, kPadButtons> padWentDown{};  // this frame
    std::array<bool, kPadButtons> padConsumed{};  // this frame
    std::array<float, kPadAxes> padRaw{};
    bool padInUse = false;
    bool leftStickConsumed = false;  // this frame

    std::array<bool, kActions> actionQueued{};
    std::array<bool, kActions> actionHoldRequest{};
    std::array<bool, kActions> actionHeld{};
    std::array<bool, kActions> actionWentDown{};

    std::vector<Fed> fed;            // pointers waiting for the next frame
    std::map<int, Vec2> fedDown;     // pointers down, where they were last fed (window px)
    std::map<int, Vec2> worldDrags;  // pointers that went down on no control (screen px)
    int windowW = 0, windowH = 0;
};
State s;
InputObserver* observer = nullptr;  // outside State: Reset() keeps it
InputUI* ui = nullptr;              // likewise

// The screen pointers are given on: the UI's, or without one the window itself.
int ScreenWidth() {
    return ui ? ui->screenWidth() : s.windowW;
}
int ScreenHeight() {
    return ui ? ui->screenHeight() : s.windowH;
}
size_t Index(Key k) {
    return static_cast<size_t>(k);
}

// Matches exactly, case included, and relies on the table's index being the enum's value.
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
    // Besides ignoring drift, this keeps a zero length out of the division below.
    if (len < Input::kPadDeadZone) return Vec2(0);
    // With a dead zone of 0.15, a length of 0.575 becomes 0.425 / 0.85 = 0.5. A corner push of (1,
    // 1) has length 1.41; the cap brings it to length 1, about 0.71 on each axis.
    const float scaled = std::min(1.0f, (len - Input::kPadDeadZone) / (1 - Input::kPadDeadZone));
    return raw * (scaled / len);
}

// Keeps Escape held for as long as one of the back buttons is down. The press itself is queued by
// FeedPadButton, so a tap shorter than a frame is not lost here.
bool PadHolds(Key key) {
    if (key != Key::Escape) return false;
    for (PadButton b : kPadBack)
        if (s.padDown[static_cast<size_t>(b)]) return true;
    return false;
}

// Consuming masks the key for readers but leaves the held array alone. BeginFrame compares that
// array with the next frame's, so a consumed key that stays down does not count as a fresh press
// later.
bool KeyHeld(Key k) {
    return s.held[Index(k)] && !s.keyConsumed[Index(k)];
}
bool KeyWentDown(Key k) {
    return s.wentDown[Index(k)] && !s.keyConsumed[Index(k)];
}
bool PadHeld(PadButton b) {
    return s.padHeld[static_cast<size_t>(b)] && !s.padConsumed[static_cast<size_t>(b)];
}
bool PadWentDown(PadButton b) {
    return s.padWentDown[static_cast<size_t>(b)] && !s.padConsumed[static_cast<size_t>(b)];
}

// Opposite actions held together cancel to 0.
float ActionAxis(Action plus, Action minus) {
    return (s.actionHeld[static_cast<size_t>(plus)] ? 1.0f : 0.0f) -
           (s.actionHeld[static_cast<size_t>(minus)] ? 1.0f : 0.0f);
}

// The actions from what is held and pressed this frame, after the menus took theirs.
void UpdateActions() {
    for (size_t i = 0; i < kActions; ++i) {
        const auto& b = InputBindings::Of(static_cast<Action>(i));
        // A queued press counts as held too, so a tap from an on-screen control lasts one full
        // frame even without a hold request.
        bool held = s.actionHoldRequest[i] || s.actionQueued[i];
        bool down = s.actionQueued[i];
        for (Key k : b.keys) {
            held = held || KeyHeld(k);
            down = down || KeyWentDown(k);
        }
        for (PadButton p : b.buttons) {
            held = held || PadHeld(p);
            down = down || PadWentDown(p);
        }
        s.actionQueued[i] = false;
        // actionHeld still has last frame's value here, so it must be overwritten after this line.
        // The second half catches an action that becomes held without a press, such as through
        // SetActionHeld. Pressing a second bound key while the first is held reports the action
        // down again.
        s.actionWentDown[i] = down || (held && !s.actionHeld[i]);
        s.actionHeld[i] = held;
    }
}

void Route(const Fed& f) {
    const Vec2 p = Input::WindowToScreen(f.point);
    switch (f.phase) {
        case TouchPhase::Down:
            // A repeated Down for the same id drops the old drag first; otherwise a pointer the UI
            // now takes would go on turning the view.
            s.worldDrags.erase(f.id);
            if (!(ui && ui->PointerDown(p, f.id))) s.worldDrags[f.id] = p;
            return;
        case TouchPhase::Move:
            if (auto it = s.worldDrags.find(f.id); it != s.worldDrags.end()) {
                const Vec2 d = p - it->second;
                it->second = p;
                // Scaled by screen height, so the same share of the screen turns the view equally
                // at any resolution: at 1080 pixels high, a 540 pixel drag gives 540 * 180 / 1080
                // = 90 degrees. The floor of 1 avoids dividing by zero before a size is known.
                const float k =
                    Input::kTouchLookPerScreen / static_cast<float>(std::max(1, ScreenHeight()));
                // Lands in the pending look, which BeginFrame reads after routing, so the drag
                // turns the view in this same frame.
                Input::AddLookDelta(d.x * k, d.y * k);
            } else if (ui) {
                ui->PointerMove(p, f.id);
            }
            return;
        case TouchPhase::Up:
            s.worldDrags.erase(f.id);
            // The UI is told of the release even when it declined the Down, so PointerUp must cope
            // with an id it did not take.
            if (ui) ui->PointerUp(p, f.id);
            return;
    }
}
}  // namespace

const char* ActionName(Action a) {
    return kActionNames[static_cast<size_t>(a)];
}
std::optional<Action> ActionFromName(std::string_view name) {
    return FromName<Action>(kActionNames, name);
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    // An alias for reading only: KeyName gives "Escape" back for it.
    if (name == "Back") return Key::Escape;
    return std::nullopt;
}

const char* KeyName(Key key) {
    return kNames[Index(key)];
}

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

bool Input::GetKeyDown(Key k) {
    return KeyWentDown(k);
}
bool Input::GetKey(Key k) {
    return KeyHeld(k);
}
// Not masked by Consume: a key a menu used still reports its release.
bool Input::GetKeyUp(Key k) {
    return s.wentUp[Index(k)];
}

bool Input::GetActionDown(Action a) {
    return s.actionWentDown[static_cast<size_t>(a)];
}
bool Input::GetAction(Action a) {
    return s.actionHeld[static_cast<size_t>(a)];
}

float Input::GetAxis(std::string_view name) {
    // The look axes return before the map is searched, so a value stored under these names by
    // SetAxis is not read.
    if (name == "Look X") return s.lookX;
    if (name == "Look Y") return s.lookY;
    auto it = s.axes.find(name);
    const float v = it == s.axes.end() ? 0.0f : it->second;
    // Silences the stick alone; a value from SetAxis and the movement actions still count, the
    // latter having lost their consumed keys in UpdateActions.
    const float stick = s.leftStickConsumed ? 0.0f : 1.0f;
    // The sources add up and are then clamped: a stick at 0.8 plus a held MoveRight gives 1, not
    // 1.8.
    if (name == "Joystick Move X")
        return std::clamp(v + stick * GetPadAxis(PadAxis::LeftX) +
                              ActionAxis(Action::MoveRight, Action::MoveLeft),
                          -1.0f, 1.0f);
    // The pad's y is down, the axis' up.
    if (name == "Joystick Move Y")
        return std::clamp(v - stick * GetPadAxis(PadAxis::LeftY) +
                              ActionAxis(Action::MoveForward, Action::MoveBack),
                          -1.0f, 1.0f);
    return v;
}

bool Input::GetPadButton(PadButton b) {
    return PadHeld(b);
}
bool Input::GetPadButtonDown(PadButton b) {
    return PadWentDown(b);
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

void Input::SetUI(InputUI* u) {
    ui = u;
}

// Presses of one key between two frames merge into one. A control pressing a key while pointers
// are routed is seen in that same frame; a call from Navigate or later waits for the next.
void Input::PressKey(Key k) {
    if (observer) observer->OnPressKey(k);
    s.pressQueued[Index(k)] = true;
}
void Input::SetKeyHeld(Key k, bool held) {
    if (observer) observer->OnSetKeyHeld(k, held);
    s.holdRequest[Index(k)] = held;
}
// The on-screen controls' presses follow from the touches, which the observer has seen.
void Input::PressAction(Action a) {
    // Actions are worked out after Navigate, so a press made there still counts in the current
    // frame, unlike a key's.
    s.actionQueued[static_cast<size_t>(a)] = true;
}
void Input::SetActionHeld(Action a, bool held) {
    s.actionHoldRequest[static_cast<size_t>(a)] = held;
}
void Input::Consume(Key k) {
    s.keyConsumed[Index(k)] = true;
}
void Input::Consume(PadButton b) {
    s.padConsumed[static_cast<size_t>(b)] = true;
}
void Input::ConsumeLeftStick() {
    s.leftStickConsumed = true;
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

// The position is stored at once while the event waits for BeginFrame, so TouchPosition can be
// ahead of what the UI has been told. Negative ids are dropped before the observer sees them.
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
    // Acts on the change alone, so a repeated down without an up between queues nothing more.
    if (down && !s.padDown[i]) {
        s.padInUse = true;
        s.padQueued[i] = true;  // a tap shorter than a frame still counts
        // Sets the flag directly rather than through PressKey, which would report a key press to
        // the observer on top of the button it has just seen.
        for (PadButton back : kPadBack)
            if (back == b) s.pressQueued[Index(Key::Escape)] = true;
    }
    s.padDown[i] = down;
}

void Input::FeedPadAxis(PadAxis a, float value) {
    const size_t i = static_cast<size_t>(a);
    // A NaN or infinity would otherwise stay in padRaw and spread into the look and movement axes.
    if (i >= kPadAxes || !std::isfinite(value)) return;
    if (observer) observer->OnFeedPadAxis(a, value);
    const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
    value = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    // Queues a press as the trigger crosses half way: 0.4 to 0.6 does, 0.6 to 0.8 does not, and
    // exactly 0.5 is still up. The old value is needed, so padRaw is written last.
    if (trigger && value > kTriggerPressed && s.padRaw[i] <= kTriggerPressed) {
        s.padQueued[static_cast<size_t>(
            a == PadAxis::LeftTrigger ? PadButton::LeftTrigger : PadButton::RightTrigger)] = true;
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

// Scales each axis and flips y. With an 800 x 600 window and a 1600 x 1200 screen, (200, 150)
// becomes (400, 1200 - 300) = (400, 900). An unset window size falls back to the screen's, a scale
// of 1.
Vec2 Input::WindowToScreen(Vec2 p) {
    const float sw = static_cast<float>(ScreenWidth());
    const float sh = static_cast<float>(ScreenHeight());
    const float ww = s.windowW > 0 ? static_cast<float>(s.windowW) : sw;
    const float wh = s.windowH > 0 ? static_cast<float>(s.windowH) : sh;
    if (ww <= 0 || wh <= 0) return {p.x, sh - p.y};
    return {p.x * sw / ww, sh - p.y * sh / wh};
}

void Input::BeginFrame() {
    // Pointers first: the controls they press feed keys and axes for this same frame.
    std::vector<Fed> fed;
    // Taking the queue out first means a touch fed while routing waits for the next frame instead
    // of growing the vector being walked.
    fed.swap(s.fed);
    for (const Fed& f : fed) Route(f);

    // Cleared before Navigate sets them anew, so a mark lasts until the next BeginFrame and a menu
    // must consume a held key again each frame.
    s.keyConsumed = {};
    s.padConsumed = {};
    s.leftStickConsumed = false;
    s.wasHeld = s.held;
    for (size_t i = 0; i < kKeys; ++i) {
        const bool hold = s.holdRequest[i] || PadHolds(static_cast<Key>(i));
        // A lone tap gives held and down in this frame; in the next, with nothing queued, held is
        // false and up is true.
        const bool pressed = s.pressQueued[i];
        s.pressQueued[i] = false;
        s.held[i] = hold || pressed;
        // A press fed after a frame in which the key was down is a release and a new press
        // between the two frames: it goes down in this frame all the same (and up, for the
        // release), as a quick second tap does.
        s.wentDown[i] = pressed || (s.held[i] && !s.wasHeld[i]);
        s.wentUp[i] = s.wasHeld[i] && (!s.held[i] || pressed);
    }
    s.padWasHeld = s.padHeld;
    for (size_t i = 0; i < kPadButtons; ++i) {
        // A trigger may be fed as a button or as an axis; either one holds it down.
        bool down = s.padDown[i];
        if (i == static_cast<size_t>(PadButton::LeftTrigger))
            down = down || s.padRaw[static_cast<size_t>(PadAxis::LeftTrigger)] > kTriggerPressed;
        if (i == static_cast<size_t>(PadButton::RightTrigger))
            down = down || s.padRaw[static_cast<size_t>(PadAxis::RightTrigger)] > kTriggerPressed;
        s.padHeld[i] = down || s.padQueued[i];
        s.padWentDown[i] = s.padQueued[i] || (s.padHeld[i] && !s.padWasHeld[i]);
        s.padQueued[i] = false;
    }

    // The menus first: what they move their focus with presses nothing in the house.
    if (ui) ui->Navigate();
    UpdateActions();

    const Vec2 look = Stick(PadAxis::RightX, PadAxis::RightY);
    // Over a 0.02 second frame this is 3 degrees: a full push turns 3, while half tilt turns 0.5 *
    // 0.5 * 3 = 0.75. Multiplying by the absolute value squares the tilt yet keeps its sign.
    const float turn = kPadLookSpeed * Time::unscaledDeltaTime();
    // Squared response: small pushes aim finely, a full push turns fast.
    s.lookX =
        s.pendingLookX + look.x * std::abs(look.x) * turn +
        ActionAxis(Action::TurnRight, Action::TurnLeft) * kKeyTurnSpeed * Time::unscaledDeltaTime();
    // The pad's y points down, so subtracting makes an upward push positive, as an upward drag is.
    s.lookY = s.pendingLookY - look.y * std::abs(look.y) * turn;
    s.pendingLookX = s.pendingLookY = 0;
}

// Also forgets holds, axes and the window's size, so the size must be set again before pointers
// are scaled from window to screen.
void Input::Reset() {
    s = State{};
    InputBindings::Reset();
}

}  // namespace engine
