#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"

namespace engine {

class Dropdown;
class GameObject;

// Routes the mouse and touches to the UI. The pointer goes to what is drawn on top at its
// position: an open native dialog first (a tap outside it dismisses it), then an open
// dropdown's list, then the canvases from the highest sorting order down, and within a canvas
// the last-drawn object first. A graphic that takes the pointer blocks what lies under it;
// the control that handles the tap is the nearest selectable at or above it.
//
// The component marks a scene's event system (the "EventSystem" template carries one; code
// asks current() whether a scene has one). The routing itself is the engine's and works with
// or without it, so a scene that forgot it still answers the player.
class EventSystem : public Component {
  public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem* current();  // the first live one, or null

    // What a pointer at p would reach.
    struct Hit {
        enum class Kind {
            None,            // nothing of the UI: the world's (look drags)
            Widget,          // a canvas object; `selectable` handles it, or null when a plain
                             // graphic blocks the tap
            DialogButton,    // button `index` of the topmost native dialog
            DialogBox,       // the topmost dialog, but none of its buttons
            DialogOutside,   // outside the topmost dialog: the tap dismisses it
            DropdownItem,    // option `index` of the open dropdown
            DropdownOutside  // anywhere else while a dropdown is open: the tap closes it
        };
        Kind kind = Kind::None;
        int index = -1;
        GameObject* object = nullptr;  // the topmost object hit (Widget); valid for this call
        Ref<Selectable> selectable;
        bool operator==(const Hit& o) const {
            return kind == o.kind && index == o.index && selectable == o.selectable;
        }
    };
    static Hit Raycast(Vec2 screenPoint);
    // The same for several points at once, in order, over one layout of the canvases (the
    // UI as it stands now: nothing may change between the points).
    static std::vector<Hit> Raycast(std::span<const Vec2> screenPoints);
    // The active canvas drawn over the native dialogs (Canvas::overDialogs) that covers them
    // now, or null: while there is one, the dialogs take no pointer and no keys.
    static const Canvas* DialogCover();
    // The canvases' part of Raycast over elements already collected (UILayout::Collect): the
    // topmost object at p that takes the pointer (null: none), and the control that handles it.
    static GameObject* WidgetAt(const std::vector<UILayout::Element>& elements, Vec2 screenPoint,
                                Selectable*& handler);

    // Pointer events, screen pixels (origin bottom-left). Pointer 0 is the mouse, touches are
    // numbered from 1.
    static void PointerDown(Vec2 p, int pointerId);
    static void PointerMove(Vec2 p, int pointerId);
    static void PointerUp(Vec2 p, int pointerId);
    // A tap: down and up at p.
    static void Tap(Vec2 p, int pointerId);
    // True while the pointer went down on the UI (so its drags are not the world's).
    static bool IsPointerCaptured(int pointerId);

    // The dropdown whose list is open, if any.
    static Dropdown* expandedDropdown();
    static void SetExpandedDropdown(Dropdown* dropdown);
    // The rows of a dropdown's open list.
    static std::vector<ScreenRect> DropdownItemRects(const Dropdown& dropdown);

    // Forgets presses and the open dropdown (engine teardown, tests).
    static void Reset();
};

}  // namespace engine
