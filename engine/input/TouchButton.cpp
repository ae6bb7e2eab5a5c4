#include "engine/input/TouchButton.h"

namespace engine {

void TouchButton::SetLatched(bool on) {
    if (on == latched_) return;
    latched_ = on;
    Input::SetKeyHeld(key, on);
}

void TouchButton::OnPointerDown(const PointerEventData&) {
    ++presses_;
    if (latching) {
        if (!latched_) Input::PressKey(key);
        SetLatched(!latched_);
        return;
    }
    if (holding_++ == 0) {
        Input::PressKey(key);
        Input::SetKeyHeld(key, true);
    }
}

void TouchButton::OnPointerUp(const PointerEventData&) {
    if (latching || holding_ == 0) return;
    if (--holding_ == 0) Input::SetKeyHeld(key, false);
}

void TouchButton::OnDisable() {
    Selectable::OnDisable();
    // Hidden by a cut-scene or the pause menu: nothing stays held behind the player's back.
    if (holding_ > 0 || latched_) Input::SetKeyHeld(key, false);
    holding_ = 0;
    latched_ = false;
}

}  // namespace engine
