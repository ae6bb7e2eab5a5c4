#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How a child of a StackLayout is sized. A size below 0 stands for "as the RectTransform's
// sizeDelta" (preferred) or "as the preferred size" (minimum).
class LayoutElement : public Component {
  public:
    Vec2 minSize{-1, -1};        // canvas units
    Vec2 preferredSize{-1, -1};  // canvas units
    float flexible = 0;          // share of the spare room along the stack's axis  [Limit: >= 0]
    int shrinkOrder = 0;         // short of room, higher orders give up their size first
    bool ignoreLayout = false;   // placed by its own RectTransform, over the stack
};

}  // namespace engine
