#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on-screen key: held while a finger is on it (sprint, lean), and a key-down when the
// finger lands (use, pause). Feeds the same input layer as the keyboard.
class TouchButton : public Selectable {
  public:
    Key key = Key::E;
    std::string label;  // drawn when the object has no graphic of its own

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnDisable() override;

  private:
    bool holding_ = false;
};

}  // namespace engine
