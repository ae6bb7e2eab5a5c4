#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Where a UI object sits inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle ((0,0) bottom-left, (1,1) top-right); the pivot is a fraction of the object's own
// rectangle; positions and sizes are canvas units (pixels of the canvas's reference
// resolution). The object's transform scale shrinks or grows it around its pivot, so a popup
// scaled from 0 to 1 grows out of its pivot.
//
// Same anchors (a point): the rectangle is sizeDelta big and its pivot sits anchoredPosition
// away from the anchor. Stretched anchors: sizeDelta is what is added to the anchored span,
// and the two offsets say how far each corner sits from its anchor.
class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // canvas units, pivot from the anchors' reference point
    Vec2 sizeDelta{100, 100};     // canvas units

    // The corners' distances from their anchors: lower-left and upper-right.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 offset);  // keeps offsetMax
    void SetOffsetMax(Vec2 offset);  // keeps offsetMin

    // Shorthands for authored layouts.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, inset by `inset` canvas units on every side.
    void Stretch(float inset = 0);
    // A fixed-size rectangle whose pivot sits `position` from one anchor point.
    void Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
};

}  // namespace engine
