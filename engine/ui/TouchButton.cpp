/*
 * Turns finger landings and lifts into presses and holds of one input action, either while touched
 * or latched between taps. Both ways share the action's held state, which OnDisable clears.
 */
#include "engine/ui/TouchButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIPainter.h"

namespace engine {

void TouchButton::SetLatched(bool on) {
    if (on == latched_) return;
    latched_ = on;
    Input::SetActionHeld(action, on);
}

void TouchButton::OnPointerDown(const PointerEventData&) {
    ++presses_;
    if (latching) {
        // Only the tap that latches counts as a press; the one that lets go just ends the hold.
        if (!latched_) Input::PressAction(action);
        SetLatched(!latched_);
        return;
    }
    // Only the first finger presses and only the last one to lift releases.
    if (holding_++ == 0) {
        Input::PressAction(action);
        Input::SetActionHeld(action, true);
    }
}

void TouchButton::OnPointerUp(const PointerEventData&) {
    // A lift that arrives after OnDisable has zeroed the count is ignored, so the count never goes
    // negative.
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

void TouchButton::Draw(UIPainter& painter, const Placement& at) const {
    if (gameObject().GetComponent<Graphic>()) return;  // its graphic is its look
    const ScreenRect& r = at.rect;
    painter.Rect(r, {1, 1, 1, isPressed() ? 0.35f : 0.18f}, "ui/circle");
    // The size is divided by the scale handed on with it: height 100 at scale 2 asks for size 15.
    painter.Label(label, "", true,
                  static_cast<int>(std::lround(r.height() * 0.3f / std::max(0.01f, at.scale.y))),
                  {1, 1, 1, 0.8f}, r, Text::Alignment::MiddleCenter, at.scale);
}

}  // namespace engine
