#pragma once

#include "engine/core/ActionList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a click (down and up over it) runs onClick's listeners, in the order added.
class Button : public Selectable {
  public:
    ActionList onClick;

    void OnPointerClick(const PointerEventData&) override { onClick.Invoke(); }
};

}  // namespace engine
