#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen look area: a finger dragged over it turns the view, `degreesPerScreen`
// degrees for a drag across the whole screen height (the same feel on every screen size).
// One finger turns it at a time; when it lifts, another finger already on the area takes over
// at its next move. The player's look settings (sensitivity, invert) apply downstream.
class TouchLookPad : public Selectable {
  public:
    TouchLookPad() { navigable = false; }  // for fingers; the keys and the controller act directly
    float degreesPerScreen = 180;

    // The finger turning the view, or -1.
    int pointerId() const { return pointer_; }
    // Degrees turned by drags since the pad was made (hints ask whether the player has looked).
    float dragged() const { return dragged_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

  private:
    int pointer_ = -1;
    float dragged_ = 0;
};

}  // namespace engine
