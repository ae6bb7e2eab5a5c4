#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen movement stick: a finger pressed on it and dragged sets the axes
// "Joystick Move X" and "Joystick Move Y" (-1..1, up is +Y) by how far the finger is from the
// stick's centre, relative to its radius (half the smaller side); letting go sets them to 0.
class TouchStick : public Selectable {
  public:
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    float deadZone = 0.1f;  // of the radius

    // Where the knob sits, -1..1 on each axis (drawing).
    Vec2 knob() const { return knob_; }

    void OnPointerDown(const PointerEventData& e) override { Move(e.position); }
    void OnDrag(const PointerEventData& e) override { Move(e.position); }
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;

  private:
    void Move(Vec2 screenPoint);
    void Release();
    Vec2 knob_{0};
};

}  // namespace engine
