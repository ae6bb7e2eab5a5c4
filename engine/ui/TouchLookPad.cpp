/*
 * Turns the drags of one owning finger into look input in degrees; a pointer_ of -1 means that no
 * finger owns the pad.
 */
#include "engine/ui/TouchLookPad.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void TouchLookPad::OnPointerDown(const PointerEventData& e) {
    if (pointer_ < 0) pointer_ = e.pointerId;
}

void TouchLookPad::OnDrag(const PointerEventData& e) {
    if (pointer_ < 0) pointer_ = e.pointerId;  // the first finger lifted: this one takes over
    if (e.pointerId != pointer_) return;
    // At 180 degrees and a 1080 pixel high screen, a 540 pixel drag turns 90 degrees.
    const float k = degreesPerScreen / static_cast<float>(std::max(1, UIScreen::height()));
    Input::AddLookDelta(e.delta.x * k, e.delta.y * k);
    // Absolute values, so turning back adds to the total too.
    dragged_ += (std::abs(e.delta.x) + std::abs(e.delta.y)) * k;
}

void TouchLookPad::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void TouchLookPad::OnDisable() {
    Selectable::OnDisable();
    pointer_ = -1;
}

}  // namespace engine
