#include "engine/ui/UINavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DialogKit.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayout.h"

namespace engine {

namespace {

enum class Dir { Up, Down, Left, Right, Next, None };

struct Candidate {
    Selectable* control;
    ScreenRect rect;
};

struct State {
    Ref<Selectable> focus;
    std::vector<Ref<Selectable>> history;  // earlier focuses, most recent last
    bool visible = false;
    int dialogId = -1;
    int dialogIndex = 0;
    Ref<Dropdown> list;
    int listIndex = 0;
    int holds = 0;         // Hold() without Release()
    Dir held = Dir::None;  // the direction held, for its repeats
    float heldFor = 0;     // s
    float nextRepeat = 0;  // s of heldFor
};
State& S() {
    static State s;
    return s;
}

constexpr size_t kHistory = 16;
constexpr float kStickFlick = 0.5f;  // of the left stick's travel

bool Usable(const Selectable* s) {
    return s && s->navigable && s->interactable() && s->isActiveAndEnabled() &&
           !s->gameObject().isDestroyPending();
}

// Every control a finger could press now: on top at its centre.
std::vector<Candidate> Candidates() {
    std::vector<Candidate> out;
    const auto elements = UILayout::Collect();
    for (const auto& e : elements) {
        if (e.rect.width() < 1 || e.rect.height() < 1) continue;
        for (Selectable* s : e.object->GetComponents<Selectable>()) {
            if (!Usable(s)) continue;
            Selectable* handler = nullptr;
            EventSystem::WidgetAt(elements, e.rect.center(), handler);
            if (handler == s) out.push_back({s, e.rect});
        }
    }
    return out;
}

const Candidate* Find(const std::vector<Candidate>& cands, const Selectable* s) {
    for (const Candidate& c : cands)
        if (c.control == s) return &c;
    return nullptr;
}

// Reading order: rows from the top (centres within half a row of each other), then left to
// right.
bool ReadsBefore(const Candidate& a, const Candidate& b) {
    const float rowTolerance = std::min(a.rect.height(), b.rect.height()) * 0.5f;
    const float ay = a.rect.center().y, by = b.rect.center().y;
    if (std::abs(ay - by) > rowTolerance) return ay > by;
    return a.rect.center().x < b.rect.center().x;
}

void Remember(Selectable* s) {
    State& st = S();
    if (st.focus.get() == s) return;
    if (Selectable* old = st.focus.get()) {
        std::erase_if(st.history, [old](const Ref<Selectable>& r) { return r.get() == old; });
        st.history.push_back(old);
        if (st.history.size() > kHistory) st.history.erase(st.history.begin());
    }
    st.focus = s;
}

// The focus, moved onto the screen as it stands: kept while it can be pressed, else the last
// earlier focus that can, else the screen's first.
Selectable* Validate(const std::vector<Candidate>& cands) {
    State& st = S();
    if (cands.empty()) return nullptr;
    if (Find(cands, st.focus.get())) return st.focus.get();
    for (auto it = st.history.rbegin(); it != st.history.rend(); ++it)
        if (Find(cands, it->get())) {
            Selectable* back = it->get();
            st.history.erase(std::next(it).base());
            Remember(back);
            return back;
        }
    const Candidate* pick = nullptr;
    for (const Candidate& c : cands)
        if (c.control->focusFirst && (!pick || ReadsBefore(c, *pick))) pick = &c;
    if (!pick)
        for (const Candidate& c : cands)
            if (!pick || ReadsBefore(c, *pick)) pick = &c;
    // The focus that went is remembered: a panel over it gives it back when it closes.
    Remember(pick->control);
    return pick->control;
}

// How far `to` lies from `from` going `dir`: infinite when it is not that way, that is unless
// both its edges lie further that way than the focus's (a tab above a wide row, its centre a
// little to the right, is above the row, not beside it). Controls in line with the focus
// (overlapping across the direction: the same row going left or right) come before any other,
// then the nearest.
float Distance(const ScreenRect& from, const ScreenRect& to, Dir dir) {
    const Vec2 c = from.center(), q = to.center();
    float along = 0, gap = 0, acrossGap = 0, offset = 0;
    bool beyond = false;
    const auto intervalGap = [](float a0, float a1, float b0, float b1) {
        return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1));
    };
    switch (dir) {
        case Dir::Up:
            along = q.y - c.y;
            gap = to.y0 - from.y1;
            beyond = to.y0 > from.y0 && to.y1 > from.y1;
            break;
        case Dir::Down:
            along = c.y - q.y;
            gap = from.y0 - to.y1;
            beyond = to.y0 < from.y0 && to.y1 < from.y1;
            break;
        case Dir::Left:
            along = c.x - q.x;
            gap = from.x0 - to.x1;
            beyond = to.x0 < from.x0 && to.x1 < from.x1;
            break;
        case Dir::Right:
            along = q.x - c.x;
            gap = to.x0 - from.x1;
            beyond = to.x0 > from.x0 && to.x1 > from.x1;
            break;
        default:
            return std::numeric_limits<float>::infinity();
    }
    if (dir == Dir::Up || dir == Dir::Down) {
        acrossGap = intervalGap(from.x0, from.x1, to.x0, to.x1);
        offset = std::abs(q.x - c.x);
    } else {
        acrossGap = intervalGap(from.y0, from.y1, to.y0, to.y1);
        offset = std::abs(q.y - c.y);
    }
    if (along <= 1 || !beyond) return std::numeric_limits<float>::infinity();
    constexpr float kOutOfLine = 1e6f;
    return (acrossGap > 0 ? kOutOfLine : 0.0f) + std::max(0.0f, gap) + acrossGap * 3 +
           offset * 0.05f;
}

Selectable* Neighbour(const std::vector<Candidate>& cands, const Candidate& from, Dir dir) {
    if (dir == Dir::Next) {
        std::vector<Candidate> order = cands;
        std::stable_sort(order.begin(), order.end(), ReadsBefore);
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].control == from.control) return order[(i + 1) % order.size()].control;
        return nullptr;
    }
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Candidate& c : cands) {
        if (c.control == from.control) continue;
        const float d = Distance(from.rect, c.rect, dir);
        if (d < bestDistance) {
            bestDistance = d;
            best = c.control;
        }
    }
    return best;
}

void Press(Selectable& s) {
    PointerEventData e;
    e.pointerId = -2;  // the keyboard's or the controller's, not a pointer
    e.position = e.pressPosition = UILayout::ScreenRectOf(s.gameObject()).center();
    s.OnPointerClick(e);
}

void Step(Slider& slider, int sign) {
    float step = slider.navigationStep;
    if (step <= 0)
        step = slider.wholeNumbers ? 1.0f : (slider.maxValue() - slider.minValue()) / 20.0f;
    slider.SetValue(slider.value() + static_cast<float>(sign) * step);
}

// What the player asked of the menus this frame.
struct Intent {
    Dir dir = Dir::None;  // a move (a press, or a repeat while held)
    bool any = false;     // any navigation key or button down or held
    bool submit = false;
    bool back = false;
};

Dir HeldDirection() {
    using P = PadButton;
    const float x = Input::GetPadAxis(PadAxis::LeftX), y = Input::GetPadAxis(PadAxis::LeftY);
    if (Input::GetKey(Key::Up) || Input::GetPadButton(P::DpadUp) || y < -kStickFlick)
        return Dir::Up;
    if (Input::GetKey(Key::Down) || Input::GetPadButton(P::DpadDown) || y > kStickFlick)
        return Dir::Down;
    if (Input::GetKey(Key::Left) || Input::GetPadButton(P::DpadLeft) || x < -kStickFlick)
        return Dir::Left;
    if (Input::GetKey(Key::Right) || Input::GetPadButton(P::DpadRight) || x > kStickFlick)
        return Dir::Right;
    if (Input::GetKey(Key::Tab)) return Dir::Next;
    return Dir::None;
}

Intent Read() {
    State& st = S();
    Intent in;
    const Dir held = HeldDirection();
    if (held == Dir::None) {
        st.held = Dir::None;
    } else if (held != st.held) {
        // A new direction (or a press right after a release) moves at once.
        st.held = held;
        st.heldFor = 0;
        st.nextRepeat = UINavigation::kRepeatDelay;
        in.dir = held;
    } else {
        st.heldFor += Time::unscaledDeltaTime();
        if (st.heldFor >= st.nextRepeat) {
            st.nextRepeat += UINavigation::kRepeatEvery;
            in.dir = held;
        }
    }
    // A tap shorter than a frame is down without being held between frames.
    using P = PadButton;
    const struct {
        Key key;
        P button;
        Dir dir;
    } taps[] = {{Key::Up, P::DpadUp, Dir::Up},
                {Key::Down, P::DpadDown, Dir::Down},
                {Key::Left, P::DpadLeft, Dir::Left},
                {Key::Right, P::DpadRight, Dir::Right}};
    for (const auto& t : taps)
        if (Input::GetKeyDown(t.key) || Input::GetPadButtonDown(t.button)) in.dir = t.dir;
    if (Input::GetKeyDown(Key::Tab)) in.dir = Dir::Next;
    in.submit = Input::GetKeyDown(Key::Enter) || Input::GetPadButtonDown(P::South);
    in.back = Input::GetKeyDown(Key::Escape);
    in.any = in.dir != Dir::None || held != Dir::None || in.submit || in.back ||
             Input::GetKey(Key::Enter) || Input::GetPadButton(P::South);
    return in;
}

// The menu has them: nothing in the house hears them this frame.
void ConsumeNavigation() {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Enter, Key::Tab})
        Input::Consume(k);
    for (PadButton b : {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                        PadButton::DpadRight, PadButton::South})
        Input::Consume(b);
    Input::ConsumeLeftStick();
}

void StepDialog(const Intent& in) {
    State& st = S();
    const auto& d = DialogKit::open().back();
    if (d.id != st.dialogId) {
        st.dialogId = d.id;
        st.dialogIndex = 0;
    }
    if (d.buttons.empty()) return;
    const int last = static_cast<int>(d.buttons.size()) - 1;
    if (in.dir == Dir::Left || in.dir == Dir::Up) st.dialogIndex = std::max(0, st.dialogIndex - 1);
    if (in.dir == Dir::Right || in.dir == Dir::Down)
        st.dialogIndex = std::min(last, st.dialogIndex + 1);
    if (in.dir == Dir::Next) st.dialogIndex = st.dialogIndex == last ? 0 : st.dialogIndex + 1;
    st.dialogIndex = std::clamp(st.dialogIndex, 0, last);
    if (in.submit) {
        const std::string label = d.buttons[static_cast<size_t>(st.dialogIndex)].label;
        DialogKit::Answer(label);
    }
}

void StepList(Dropdown& list, const Intent& in) {
    State& st = S();
    if (st.list.get() != &list) {
        st.list = &list;
        st.listIndex = list.value();
    }
    const int last = static_cast<int>(list.options.size()) - 1;
    if (in.dir == Dir::Up || in.dir == Dir::Left) st.listIndex = std::max(0, st.listIndex - 1);
    if (in.dir == Dir::Down || in.dir == Dir::Right || in.dir == Dir::Next)
        st.listIndex = std::min(last, st.listIndex + 1);
    st.listIndex = std::clamp(st.listIndex, 0, std::max(0, last));
    if (in.submit) {
        list.Hide();
        if (last >= 0) list.SetValue(st.listIndex);
    } else if (in.back) {
        list.Hide();
        Input::Consume(Key::Escape);
    }
}

void StepWidgets(const Intent& in) {
    State& st = S();
    const auto cands = Candidates();
    Selectable* focus = Validate(cands);
    if (!focus) return;  // nothing here for the keys: they are the house's
    ConsumeNavigation();
    const bool wasVisible = st.visible;
    if (in.dir != Dir::None || in.submit) st.visible = true;
    if (in.back) {
        // The back control on top (the last drawn), if the screen has one.
        Selectable* back = nullptr;
        for (const Candidate& c : cands)
            if (c.control->backAction) back = c.control;
        if (back) {
            Input::Consume(Key::Escape);
            Remember(back);
            Press(*back);
            return;
        }
    }
    if (in.submit) {
        Press(*focus);
        return;
    }
    if (in.dir == Dir::None) return;
    // The first move shows where the focus is rather than moving it.
    if (!wasVisible) return;
    if (auto* slider = dynamic_cast<Slider*>(focus);
        slider && (in.dir == Dir::Left || in.dir == Dir::Right)) {
        Step(*slider, in.dir == Dir::Right ? 1 : -1);
        return;
    }
    const Candidate* from = Find(cands, focus);
    if (Selectable* next = from ? Neighbour(cands, *from, in.dir) : nullptr) Remember(next);
}

}  // namespace

void UINavigation::Step() {
    State& st = S();
    if (st.holds > 0) {
        // A key still down when the hold ends (the one just bound) is no move.
        st.held = HeldDirection();
        st.heldFor = 0;
        st.nextRepeat = kRepeatDelay;
        return;
    }
    const Intent in = Read();
    // A dialog under a cover (a full-screen ad) takes no keys; what covers it does.
    if (DialogKit::anyOpen() && !EventSystem::DialogCover()) {
        if (!in.any) return;
        ConsumeNavigation();
        if (in.dir != Dir::None || in.submit) st.visible = true;
        StepDialog(in);
        return;
    }
    st.dialogId = -1;
    if (Dropdown* list = EventSystem::expandedDropdown()) {
        if (!in.any) return;
        ConsumeNavigation();
        st.visible = true;
        StepList(*list, in);
        return;
    }
    st.list.reset();
    if (in.any) StepWidgets(in);
}

Selectable* UINavigation::focused() {
    if ((DialogKit::anyOpen() && !EventSystem::DialogCover()) || EventSystem::expandedDropdown())
        return nullptr;
    return Validate(Candidates());
}

int UINavigation::dialogFocus() {
    if (!DialogKit::anyOpen() || EventSystem::DialogCover()) return -1;
    const State& st = S();
    const auto& d = DialogKit::open().back();
    if (d.id != st.dialogId || d.buttons.empty()) return d.buttons.empty() ? -1 : 0;
    return std::clamp(st.dialogIndex, 0, static_cast<int>(d.buttons.size()) - 1);
}

int UINavigation::dropdownFocus() {
    Dropdown* list = EventSystem::expandedDropdown();
    if (!list || list->options.empty()) return -1;
    const State& st = S();
    if (st.list.get() != list) return list->value();
    return std::clamp(st.listIndex, 0, static_cast<int>(list->options.size()) - 1);
}

bool UINavigation::visible() {
    return S().visible;
}

void UINavigation::SetFocus(Selectable* control) {
    Remember(control);
}

void UINavigation::Hold() {
    ++S().holds;
}
void UINavigation::Release() {
    State& st = S();
    st.holds = std::max(0, st.holds - 1);
}
bool UINavigation::held() {
    return S().holds > 0;
}

void UINavigation::PointerUsed(Selectable* pressed) {
    State& st = S();
    st.visible = false;
    if (pressed && pressed->navigable) Remember(pressed);
}

std::string UINavigation::Describe() {
    if (const int i = dialogFocus(); i >= 0)
        return DialogKit::open().back().buttons[static_cast<size_t>(i)].label;
    if (Dropdown* list = EventSystem::expandedDropdown()) {
        const int i = dropdownFocus();
        return i >= 0 ? list->options[static_cast<size_t>(i)] : std::string();
    }
    const Selectable* s = focused();
    return s ? s->gameObject().name() : std::string();
}

void UINavigation::Reset() {
    S() = State{};
}

}  // namespace engine
