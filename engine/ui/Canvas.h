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
// Layouts are authored at referenceResolution and scaled to the screen's frame (UIScreen):
// matchWidthOrHeight 1 keeps the reference height (phones in landscape gain width, 16:9 to
// 21:9), 0 the width. On a dense screen a canvas unit never gets smaller than minDpPerUnit dp,
// so a control authored 64 units tall is a 48-dp touch target on any phone; such a canvas
// has fewer units than the reference (a 720-pixel-high screen at 400 dpi is 384 units high),
// and its layouts flow into them.
class Canvas : public Component {
  public:
    Canvas();
    ~Canvas() override;
    // Every canvas that exists, in creation order (valid for the current call).
    static const std::vector<Canvas*>& all();

    int sortingOrder = 0;
    Vec2 referenceResolution{1280, 720};  // canvas units
    float matchWidthOrHeight = 1;         // 0 width .. 1 height
    float minDpPerUnit = 0.75f;           // dp  [Limit: >= 0; 0 scales by size alone]
    // Drawn over the native dialogs (DialogKit) and first to take the pointer, as another
    // activity's window lies over the game's dialogs on a phone (a full-screen ad): while one
    // is up, a dialog under it takes neither taps nor keys.
    bool overDialogs = false;

    // Screen pixels per canvas unit on a frame of this size at this density.
    float ScaleFactor(int frameWidth, int frameHeight, float pixelsPerDp) const;
    // The same on the current screen (UIScreen's frame and density).
    float ScaleFactor() const;
};

}  // namespace engine
