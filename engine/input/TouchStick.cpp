/*
 * Turns a finger's position into two axis values, measured afresh from the stick's centre on each
 * press or drag. Release zeroes them when the finger lifts or the stick is disabled, so no axis
 * stays pushed.
 */
#include "engine/input/TouchStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"

namespace engine {

void TouchStick::Move(Vec2 p) {
    const ScreenRect r = UILayout::ScreenRectOf(gameObject());
    // At least 1, so a rectangle without size causes no division by zero.
    const float radius = std::max(1.0f, std::min(r.width(), r.height()) * 0.5f);
    Vec2 k = (p - r.center()) / radius;
    const float len = glm::length(k);
    // Past the rim only the direction counts: (3, 4) has length 5 and becomes (0.6, 0.8).
    if (len > 1) k /= len;
    if (len < deadZone) k = Vec2(0);
    knob_ = k;
    Input::SetAxis(axisX, k.x);
    Input::SetAxis(axisY, k.y);
}

void TouchStick::Release() {
    if (knob_ == Vec2(0)) return;
    knob_ = Vec2(0);
    Input::SetAxis(axisX, 0);
    Input::SetAxis(axisY, 0);
}

void TouchStick::OnPointerUp(const PointerEventData&) {
    Release();
}

void TouchStick::OnDisable() {
    Selectable::OnDisable();
    Release();
}

}  // namespace engine
