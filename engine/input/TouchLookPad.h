#pragma once

#include "engine/ui/Selectable.h"

namespace engine {

// The on-screen look area: a finger dragged over it turns the view, `degreesPerScreen`
// degrees for a drag across the whole screen height (the same feel on every screen size).
class TouchLookPad : public Selectable {
  public:
    float degreesPerScreen = 180;

    void OnDrag(const PointerEventData& e) override;
};

}  // namespace engine
