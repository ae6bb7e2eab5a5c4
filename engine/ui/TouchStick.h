#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// The on-screen movement stick: a finger pressed on it and dragged sets the axes
// "Joystick Move X" and "Joystick Move Y" (-1..1, up is +Y) by how far the finger is from the
// stick's centre, relative to its radius; letting go sets them to 0. One finger holds it at a
// time: others landing on it are ignored until that finger lifts.
//
// Fixed, the stick fills its rectangle (radius: half the smaller side). Floating, the
// rectangle is the area where the thumb may land: the stick appears centred where it lands
// (moved in just enough to lie wholly inside the area) and goes back to its resting place
// when let go.
class TouchStick : public Selectable, public UIWidget {
  public:
    TouchStick() { navigable = false; }  // for fingers; the keys and the controller act directly
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    float deadZone = 0.1f;  // of the radius
    bool floating = false;
    float radius = 90;  // canvas units; floating sticks only  [Limit: > 0]
    // Where a floating stick rests: its centre, canvas units from the area's lower-left corner.
    Vec2 restPosition{200, 200};

    // Where the knob sits, -1..1 on each axis (drawing).
    Vec2 knob() const { return knob_; }
    // Where the stick is now and how big, in screen pixels (drawing).
    Vec2 centerOnScreen() const;
    float radiusOnScreen() const;
    // The finger holding it, or -1.
    int pointerId() const { return pointer_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;
    // The ring and the knob, where the stick is now.
    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    void Move(Vec2 screenPoint);
    void Release();
    Vec2 knob_{0};
    Vec2 pressCenter_{0};  // screen pixels, while held
    int pointer_ = -1;
};

}  // namespace engine
