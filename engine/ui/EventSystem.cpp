/*
 * Decides what a pointer reaches and carries a press from down to up. PointerDown raycasts and
 * stores a Press under the pointer's id, PointerMove sends drags to the pressed control, and
 * PointerUp raycasts again and acts as a click only when both hits are equal. Presses, the open
 * dropdown and the list of event systems sit in one static State, which is why the pointer
 * functions need no instance.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/platform/DialogKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DialogLayout.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

struct Press {
    EventSystem::Hit hit;
    int dialogId = 0;  // the dialog the press began on
    Vec2 pressPosition{0};
    // The position of the previous event, from which Data takes the drag's delta.
    Vec2 last{0};
};

struct State {
    std::vector<EventSystem*> systems;
    std::map<int, Press> presses;
    Ref<Dropdown> expanded;
};
State& S() {
    static State s;
    return s;
}

// A selectable takes the pointer even without a graphic beside it; disabled components do not
// count.
bool TakesPointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
    }
    return false;
}

// Starts at the object itself and walks up, so a label inside a button leads to the button. Only
// enabled() is asked, not interactable(): a button that is switched off is still returned, and the
// tap does not pass to a selectable further up.
Selectable* HandlerFor(GameObject& o) {
    for (Transform* t = &o.transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) return s;
    }
    return nullptr;
}

// Null is allowed and gives false, so callers can hand over a reference's get() directly.
bool Usable(Selectable* s) {
    return s && s->interactable() && s->isActiveAndEnabled() && !s->gameObject().isDestroyPending();
}

PointerEventData Data(int id, Vec2 p, const Press& press) {
    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.pressPosition = press.pressPosition;
    d.delta = p - press.last;
    return d;
}

}  // namespace

EventSystem::EventSystem() {
    S().systems.push_back(this);
}
EventSystem::~EventSystem() {
    std::erase(S().systems, this);
}
EventSystem* EventSystem::current() {
    for (EventSystem* e : S().systems)
        if (!e->gameObject().isDestroyPending()) return e;
    return nullptr;
}

Dropdown* EventSystem::expandedDropdown() {
    Dropdown* d = S().expanded.get();
    if (d && !d->isActiveAndEnabled()) return nullptr;
    return d;
}
void EventSystem::SetExpandedDropdown(Dropdown* dropdown) {
    S().expanded = dropdown;
}

std::vector<ScreenRect> EventSystem::DropdownItemRects(const Dropdown& dropdown) {
    const ScreenRect r = UILayout::ScreenRectOf(dropdown.gameObject());
    const float rowH = std::max(1.0f, r.height());
    const float total = rowH * static_cast<float>(dropdown.options.size());
    // The list goes below when it fits there, and also when it fits neither way. For a dropdown
    // from y 100 to 140 with three options, 100 - 120 is under 0, so the list opens above if 140 +
    // 120 = 260 is within the screen's height.
    const bool below = r.y0 - total >= 0 || r.y1 + total > static_cast<float>(UIScreen::height());
    std::vector<ScreenRect> rows;
    for (size_t i = 0; i < dropdown.options.size(); ++i) {
        const float k = static_cast<float>(i);
        if (below)
            rows.push_back({r.x0, r.y0 - rowH * (k + 1), r.x1, r.y0 - rowH * k});
        else
            rows.push_back({r.x0, r.y1 + rowH * k, r.x1, r.y1 + rowH * (k + 1)});
    }
    return rows;
}

const Canvas* EventSystem::DialogCover() {
    if (!DialogKit::anyOpen()) return nullptr;
    const Canvas* cover = nullptr;
    // There is no early exit: of several such canvases, the last in RootCanvases' order is
    // returned.
    for (const Canvas* c : UILayout::RootCanvases())
        if (c->overDialogs) cover = c;
    return cover;
}

namespace {
// Asks the layers from the top down and returns at the first that claims the point. An open dialog
// or dropdown claims every point that gets to it, if only as "outside", so nothing beneath it is
// reached.
EventSystem::Hit RaycastOver(const std::function<const std::vector<UILayout::Element>&()>& elements,
                             Vec2 p) {
    using Hit = EventSystem::Hit;
    Hit hit;
    if (EventSystem::DialogCover()) {
        // What lies over the dialogs answers first; a point it leaves open reaches them.
        std::vector<UILayout::Element> over;
        for (const UILayout::Element& e : elements())
            if (e.canvas && e.canvas->overDialogs) over.push_back(e);
        Selectable* handler = nullptr;
        if (GameObject* o = EventSystem::WidgetAt(over, p, handler)) {
            hit.kind = Hit::Kind::Widget;
            hit.object = o;
            hit.selectable = handler;
            return hit;
        }
    }
    if (DialogKit::anyOpen()) {
        const auto& d = DialogKit::open().back();
        const DialogLayout l = DialogLayout::For(d);
        hit.index = l.ButtonAt(p);
        hit.kind = hit.index >= 0      ? Hit::Kind::DialogButton
                   : l.box.Contains(p) ? Hit::Kind::DialogBox
                                       : Hit::Kind::DialogOutside;
        return hit;
    }
    if (Dropdown* d = EventSystem::expandedDropdown()) {
        const auto rows = EventSystem::DropdownItemRects(*d);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Contains(p)) {
                hit.kind = Hit::Kind::DropdownItem;
                hit.index = static_cast<int>(i);
                hit.selectable = d;
                return hit;
            }
        }
        hit.kind = Hit::Kind::DropdownOutside;
        hit.selectable = d;
        return hit;
    }
    Selectable* handler = nullptr;
    if (GameObject* o = EventSystem::WidgetAt(elements(), p, handler)) {
        hit.kind = Hit::Kind::Widget;
        hit.object = o;
        hit.selectable = handler;
    }
    return hit;
}

}  // namespace

EventSystem::Hit EventSystem::Raycast(Vec2 p) {
    return Raycast(std::span<const Vec2>(&p, 1)).front();
}

std::vector<EventSystem::Hit> EventSystem::Raycast(std::span<const Vec2> points) {
    // The canvases are laid out once for all the points, and only when a point reaches them.
    std::optional<std::vector<UILayout::Element>> laidOut;
    const auto elements = [&]() -> const std::vector<UILayout::Element>& {
        if (!laidOut) laidOut = UILayout::Collect();
        return *laidOut;
    };
    std::vector<Hit> hits;
    hits.reserve(points.size());
    for (Vec2 p : points) hits.push_back(RaycastOver(elements, p));
    return hits;
}

GameObject* EventSystem::WidgetAt(const std::vector<UILayout::Element>& elements, Vec2 p,
                                  Selectable*& handler) {
    handler = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.Contains(p) || !TakesPointer(*it->object)) continue;
        // The search ends at the first object that takes the pointer, even when no handler is
        // found for it; that is how a plain graphic blocks what lies under it.
        handler = HandlerFor(*it->object);
        return it->object;
    }
    return nullptr;
}

void EventSystem::PointerDown(Vec2 p, int id) {
    if (S().presses.count(id)) PointerUp(p, id);  // a lost up: finish the old press first
    Press press;
    press.hit = Raycast(p);
    press.pressPosition = press.last = p;
    // Another dialog may be on top by the time of the release, and its buttons have the same
    // indices; the id tells the two apart.
    if (DialogKit::anyOpen()) press.dialogId = DialogKit::open().back().id;
    // The pointer takes over from the keys: the focus hides, and moves to what it pressed.
    UINavigation::PointerUsed(press.hit.kind == Hit::Kind::Widget ? press.hit.selectable.get()
                                                                  : nullptr);
    if (press.hit.kind == Hit::Kind::None) return;  // the world's
    Selectable* s = press.hit.kind == Hit::Kind::Widget ? press.hit.selectable.get() : nullptr;
    // An unusable control is dropped from the press and hears nothing more of it. The press is
    // still stored, so the pointer stays captured and its drags do not reach the world.
    if (press.hit.kind == Hit::Kind::Widget && !Usable(s)) press.hit.selectable.reset();
    // Stored before OnPointerDown runs, so the callback already finds the pointer captured.
    S().presses[id] = press;
    if (Usable(s)) {
        // Counts the pointers holding this control, since two fingers may be on it at once;
        // PointerUp takes one off.
        ++s->pressCount_;
        s->OnPointerDown(Data(id, p, press));
    }
}

void EventSystem::PointerMove(Vec2 p, int id) {
    auto it = S().presses.find(id);
    if (it == S().presses.end()) return;
    Press& press = it->second;
    if (press.hit.kind == Hit::Kind::Widget) {
        if (Selectable* s = press.hit.selectable.get(); Usable(s)) s->OnDrag(Data(id, p, press));
    }
    // Set after OnDrag, because Data needs the old value: a move from x 10 to 14 must report a
    // delta of 4, not 0.
    press.last = p;
}

void EventSystem::PointerUp(Vec2 p, int id) {
    auto it = S().presses.find(id);
    if (it == S().presses.end()) return;
    // Copied and erased before any callback, so handlers can start or reset presses freely and no
    // longer find this pointer captured.
    const Press press = it->second;
    S().presses.erase(it);
    const Hit now = Raycast(p);
    // Taken before OnPointerUp, so what that callback moves does not change the answer. Equality
    // ignores the object hit: down on a button's label and up on its edge is still a click, as
    // both lead to the same selectable.
    const bool same = now == press.hit;
    switch (press.hit.kind) {
        case Hit::Kind::Widget: {
            Selectable* s = press.hit.selectable.get();
            // Null when the press began on a plain graphic or an unusable control, or when the
            // control has since gone.
            if (!s) return;
            s->pressCount_ = std::max(0, s->pressCount_ - 1);
            // The release reaches a control that went non-interactable while held (so a held
            // on-screen key lets go), but only a usable one is clicked.
            if (!s->isActiveAndEnabled()) return;
            s->OnPointerUp(Data(id, p, press));
            if (same && Usable(s)) s->OnPointerClick(Data(id, p, press));
            return;
        }
        case Hit::Kind::DialogButton:
            if (same && DialogKit::anyOpen() && DialogKit::open().back().id == press.dialogId) {
                const auto& d = DialogKit::open().back();
                // A copy, so the label does not depend on the dialog staying in the list while it
                // is answered.
                const std::string label = d.buttons[static_cast<size_t>(press.hit.index)].label;
                DialogKit::Answer(label);
            }
            return;
        case Hit::Kind::DialogOutside:
            if (same && DialogKit::anyOpen() && DialogKit::open().back().id == press.dialogId)
                DialogKit::Dismiss();
            return;
        case Hit::Kind::DropdownItem:
            if (same) {
                if (Dropdown* d = expandedDropdown()) {
                    // Closed before the value is set, so a listener of onValueChanged finds the
                    // list shut, and a dropdown it opens itself is not closed again here.
                    d->Hide();
                    d->SetValue(press.hit.index);
                }
            }
            return;
        case Hit::Kind::DropdownOutside:
            if (same)
                if (Dropdown* d = expandedDropdown()) d->Hide();
            return;
        // A press on the dialog's box does nothing. None only completes the switch, as PointerDown
        // stores no such press.
        case Hit::Kind::DialogBox:
        case Hit::Kind::None:
            return;
    }
}

void EventSystem::Tap(Vec2 p, int id) {
    PointerDown(p, id);
    PointerUp(p, id);
}

bool EventSystem::IsPointerCaptured(int id) {
    return S().presses.count(id) > 0;
}

void EventSystem::Reset() {
    // The list of systems is left alone: the constructor and destructor keep it, and live
    // components must stay in it.
    S().presses.clear();
    S().expanded.reset();
    UINavigation::Reset();
}

}  // namespace engine
