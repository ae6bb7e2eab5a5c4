#pragma once

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class UIPainter;

// A component a canvas draws: the graphics (images, raw images, texts) and the controls that
// draw a look of their own (sliders, toggles, dropdowns, the touch controls). The UI renderer
// calls Draw for each enabled one, back to front, in the layout's order.
class UIWidget {
  public:
    // Where and how the widget is drawn this frame.
    struct Placement {
        ScreenRect rect;         // the object's rectangle, screen pixels
        float canvasScale = 1;   // canvas units to pixels, at the canvas's own scale
        Vec2 scale{1};           // the object's own scale (1: full size; a popup scaling in)
        Color tint{1, 1, 1, 1};  // the state tint of the control this graphic shows, if any
    };

    virtual ~UIWidget() = default;
    virtual void Draw(UIPainter& painter, const Placement& at) const = 0;
};

}  // namespace engine
