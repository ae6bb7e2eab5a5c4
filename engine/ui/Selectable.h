#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

// Base of the controls a player presses: buttons, toggles, sliders, dropdowns and the
// on-screen touch controls. A selectable takes the pointer over its whole rectangle (also
// without a graphic of its own). When not interactable it still takes the pointer, so what
// lies under it stays covered, but does nothing.
//
// Its look: the target graphic (by default the graphic on the same object) is tinted with the
// colour of the current state.
class Selectable : public Behaviour {
  public:
    struct Colors {
        Color normal{1, 1, 1, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Colors colors;
    Ref<Graphic> targetGraphic;

    // The keyboard and the controller (UINavigation): whether the focus may land on it, whether
    // the back key (Escape, the controller's east button) presses it, and whether a screen's
    // focus starts on it.
    bool navigable = true;
    bool backAction = false;
    bool focusFirst = false;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool isPressed() const { return pressCount_ > 0; }
    // The tint of the target graphic for the current state.
    Color stateTint() const;

    // Pointer routing (EventSystem). Down and Up always come in pairs, Drag between them;
    // Click after Up when the pointer was released over the control it went down on. Only
    // called while the control is interactable, active and enabled.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

    void Awake() override;
    void OnDisable() override;

  private:
    friend class EventSystem;
    bool interactable_ = true;
    int pressCount_ = 0;  // pointers holding it down
};

}  // namespace engine
