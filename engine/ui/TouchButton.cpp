#include "engine/ui/TouchButton.h"

namespace engine {

void TouchButton::SetLatched(bool on) {
    if (on == latched_) return;
    latched_ = on;
    Input::SetActionHeld(action, on);
}

void TouchButton::OnPointerDown(const PointerEventData&) {
    ++presses_;
    if (latching) {
        if (!latched_) Input::PressAction(action);
        SetLatched(!latched_);
        return;
    }
    if (holding_++ == 0) {
        Input::PressAction(action);
        Input::SetActionHeld(action, true);
    }
}

void TouchButton::OnPointerUp(const PointerEventData&) {
    if (latching || holding_ == 0) return;
    if (--holding_ == 0) Input::SetActionHeld(action, false);
}

void TouchButton::OnDisable() {
    Selectable::OnDisable();
    // Hidden by a cut-scene or the pause menu: nothing stays held behind the player's back.
    if (holding_ > 0 || latched_) Input::SetActionHeld(action, false);
    holding_ = 0;
    latched_ = false;
}

}  // namespace engine
