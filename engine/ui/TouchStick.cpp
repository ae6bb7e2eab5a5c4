/*
 * Turns one finger's position into a knob vector and two input axes. Landing claims the stick and
 * fixes a floating centre, each drag goes through Move, and lifting or disabling goes through
 * Release. Drawing uses the same centre and radius as the input.
 */
#include "engine/ui/TouchStick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPainter.h"

namespace engine {

namespace {
// A point moved in just enough for a disc of radius r round it to lie inside the rectangle
// (its centre, when the rectangle is too small for the disc).
Vec2 Inside(const ScreenRect& area, Vec2 p, float r) {
    const auto clampAxis = [r](float v, float lo, float hi) {
        // The test also keeps the lower bound from passing the upper one, which std::clamp
        // requires. With r = 30 in 0..100, a point at 10 moves to 30.
        return lo + r > hi - r ? (lo + hi) * 0.5f : std::clamp(v, lo + r, hi - r);
    };
    return {clampAxis(p.x, area.x0, area.x1), clampAxis(p.y, area.y0, area.y1)};
}
}  // namespace

float TouchStick::radiusOnScreen() const {
    const UILayout::Element e = UILayout::ElementOf(gameObject());
    // At least one pixel, since Move divides by it.
    if (!floating) return std::max(1.0f, std::min(e.rect.width(), e.rect.height()) * 0.5f);
    return std::max(1.0f, radius * std::min(e.pixelsPerUnit.x, e.pixelsPerUnit.y));
}

Vec2 TouchStick::centerOnScreen() const {
    const UILayout::Element e = UILayout::ElementOf(gameObject());
    if (!floating) return e.rect.center();
    if (pointer_ >= 0) return pressCenter_;
    const Vec2 rest{e.rect.x0 + restPosition.x * e.pixelsPerUnit.x,
                    e.rect.y0 + restPosition.y * e.pixelsPerUnit.y};
    return Inside(e.rect, rest, radiusOnScreen());
}

void TouchStick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ >= 0) return;  // another finger has it
    pointer_ = e.pointerId;
    // The centre must be set before Move: with pointer_ claimed, centerOnScreen already returns
    // pressCenter_.
    if (floating)
        pressCenter_ = Inside(UILayout::ScreenRectOf(gameObject()), e.position, radiusOnScreen());
    Move(e.position);
}

void TouchStick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) Move(e.position);
}

void TouchStick::Move(Vec2 p) {
    Vec2 k = (p - centerOnScreen()) / radiusOnScreen();
    // The length is taken before clamping. With a radius of 90, a finger 45 to the right gives
    // 0.5, one 180 away gives 1, and one 5 away falls in the default dead zone and gives 0.
    const float len = glm::length(k);
    if (len > 1) k /= len;
    if (len < deadZone) k = Vec2(0);
    knob_ = k;
    Input::SetAxis(axisX, k.x);
    Input::SetAxis(axisY, k.y);
}

void TouchStick::Release() {
    pointer_ = -1;
    // Move writes the knob and the axes together, so a zero knob means the axes are at 0 already.
    if (knob_ == Vec2(0)) return;
    knob_ = Vec2(0);
    Input::SetAxis(axisX, 0);
    Input::SetAxis(axisY, 0);
}

void TouchStick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) Release();
}

void TouchStick::OnDisable() {
    Selectable::OnDisable();
    Release();
}

void TouchStick::Draw(UIPainter& painter, const Placement&) const {
    // A floating stick is drawn where the thumb landed, or faintly at rest.
    const float r = radiusOnScreen();
    const Vec2 c = centerOnScreen();
    const Vec2 k = c + knob() * r;
    painter.Rect({c.x - r, c.y - r, c.x + r, c.y + r}, {1, 1, 1, isPressed() ? 0.16f : 0.1f},
                 "ui/circle");
    painter.Rect({k.x - r * 0.45f, k.y - r * 0.45f, k.x + r * 0.45f, k.y + r * 0.45f},
                 {1, 1, 1, isPressed() ? 0.45f : 0.3f}, "ui/circle");
}

}  // namespace engine
