#pragma once

#include "engine/core/Math.h"

namespace engine {

// One pointer's event as the EventSystem hands it to a widget. Positions are screen pixels,
// origin bottom-left (see ScreenRect).
struct PointerEventData {
    int pointerId = 0;  // the mouse is 0; touches count from 1; automation uses its own
    Vec2 position{0};
    Vec2 pressPosition{0};  // where this pointer went down
    Vec2 delta{0};          // movement since the last event of this pointer
};

}  // namespace engine
