#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Lays its active children out in one row or one column inside its own rectangle (less the
// padding), in child order: left to right, or top to bottom. Their RectTransforms' anchors and
// positions are not used; their sizes come from a LayoutElement, a nested StackLayout's own
// needs, or else the RectTransform's sizeDelta.
//
// When the room is short, the gaps shrink first (to minSpacing), then the children from their
// preferred towards their minimum sizes: those of the highest shrinkOrder first, within an
// order each by its share of what it can give. Room to spare
// goes to children with a flexible share, or else leaves the run placed at `align`. So one
// authored screen fits every frame from a small dense phone to a wide tablet.
class StackLayout : public Component {
  public:
    enum class Axis { Horizontal, Vertical };
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;  // canvas units
    };

    Axis axis = Axis::Vertical;
    float spacing = 16;     // canvas units between neighbours while there is room
    float minSpacing = 11;  // canvas units; 8 dp at the density floor  [Limit: <= spacing]
    Padding padding;
    float align = 0.5f;       // along the axis: 0 the start (left, top) .. 1 the end
    float crossAlign = 0.5f;  // across: 0 left or bottom .. 1 right or top
    bool fillCross = false;   // children take the whole width of a column / height of a row
    // Lays the children out only in the part of its rectangle that lies in one of the screen's
    // areas: a veil over the whole screen keeps its dialog off notches and the banner.
    enum class Keep { Anywhere, LayoutArea, ModalArea };
    Keep keepTo = Keep::Anywhere;

    void SetPadding(float all) { padding = {all, all, all, all}; }
};

}  // namespace engine
