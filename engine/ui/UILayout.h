#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class Canvas;
class GameObject;

// Lays the UI out on the screen (UIScreen): where each object under a canvas is, and the
// order the canvases and their objects are drawn in, back to front. The pointer is routed in
// the reverse of the drawing order. Computed on demand from the current RectTransforms and
// transform scales, so a change shows at once.
class UILayout {
  public:
    struct Element {
        GameObject* object = nullptr;  // valid for the current call
        const Canvas* canvas = nullptr;
        ScreenRect rect;        // screen pixels
        Vec2 pixelsPerUnit{1};  // canvas units to pixels here (scale included)
    };

    // Active root canvases, lowest sorting order first (equal orders in creation order).
    static std::vector<Canvas*> RootCanvases();
    // Every active object under the active root canvases, back to front: canvas by canvas,
    // and within one a parent before its children, siblings in order.
    static std::vector<Element> Collect();
    // Where the object is on the screen; an empty rectangle when it is not under a canvas.
    static ScreenRect ScreenRectOf(const GameObject& object);
    // As ScreenRectOf, with the canvas-units-to-pixels factor there.
    static Element ElementOf(const GameObject& object);
};

}  // namespace engine
