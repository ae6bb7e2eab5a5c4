#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// An on-screen button of an action: held while a finger is on it (lean), and pressed when the
// finger lands (use, the flashlight). Feeds the same input layer as the keyboard.
//
// A latching button (sprint) is tapped on and tapped off instead: the action stays held between
// the taps, so the thumb is free to look. The game may let it go (SetLatched) when the latch
// no longer makes sense.
class TouchButton : public Selectable, public UIWidget {
  public:
    TouchButton() { navigable = false; }  // for fingers; the keys and the controller act directly
    Action action = Action::Use;
    bool latching = false;
    std::string label;  // drawn when the object has no graphic of its own

    bool latched() const { return latched_; }
    void SetLatched(bool on);
    // Finger landings since the button was made (hints ask whether the player has used it).
    int presses() const { return presses_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;
    // A disc with the label, when the object has no graphic of its own.
    void Draw(UIPainter& painter, const Placement& at) const override;

  private:
    int holding_ = 0;  // fingers on it
    bool latched_ = false;
    int presses_ = 0;
};

}  // namespace engine
