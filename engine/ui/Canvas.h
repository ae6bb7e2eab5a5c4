#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of a screen-space UI: its rectangle is the whole screen, and everything under it is
// laid out by RectTransforms and drawn over the world. Canvases are drawn in ascending
// sortingOrder (equal orders in creation order), so a higher order is on top and gets the
// pointer first. A canvas below another canvas is laid out as part of it.
//
// Layouts are authored at referenceResolution and scaled to the screen: matchWidthOrHeight 1
// keeps the reference height (phones in landscape gain width, 16:9 to 20:9), 0 the width.
class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;
    // Every canvas that exists, in creation order (valid for the current call).
    static const std::vector<Canvas*>& all();

    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};  // canvas units
    float matchWidthOrHeight = 1;         // 0 width .. 1 height

    // Screen pixels per canvas unit on a screen of this size.
    float ScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
