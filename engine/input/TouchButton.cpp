#include "engine/input/TouchButton.h"

namespace engine {

void TouchButton::OnPointerDown(const PointerEventData&) {
    Input::PressKey(key);
    Input::SetKeyHeld(key, true);
    holding_ = true;
}

void TouchButton::OnPointerUp(const PointerEventData&) {
    if (holding_) Input::SetKeyHeld(key, false);
    holding_ = false;
}

void TouchButton::OnDisable() {
    Selectable::OnDisable();
    if (holding_) Input::SetKeyHeld(key, false);
    holding_ = false;
}

}  // namespace engine
