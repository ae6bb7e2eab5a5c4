/*
 * Keeps each canvas in a shared instance list for its lifetime and works out how many screen
 * pixels one canvas unit covers, from the frame's size, the reference resolution and the screen's
 * density.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instances.h"
#include "engine/ui/UIScreen.h"

namespace engine {

Canvas::Canvas() {
    Instances<Canvas>::Add(this);
}
Canvas::~Canvas() {
    Instances<Canvas>::Remove(this);
}
const std::vector<Canvas*>& Canvas::all() {
    return Instances<Canvas>::all();
}

float Canvas::ScaleFactor(int frameWidth, int frameHeight, float pixelsPerDp) const {
    const float w = std::max(1.0f, referenceResolution.x);
    const float h = std::max(1.0f, referenceResolution.y);
    const float m = math::Clamp01(matchWidthOrHeight);
    // Blend in log space so that halfway between width and height is a true middle.
    const float lw = std::log2(static_cast<float>(std::max(1, frameWidth)) / w);
    const float lh = std::log2(static_cast<float>(std::max(1, frameHeight)) / h);
    const float bySize = std::exp2(lw + (lh - lw) * m);
    // The density floor can win over the size: with the default settings, a 1280x720 frame at 2.5
    // pixels per dp gives 1 by size but 0.75 * 2.5 = 1.875 here.
    return std::max(bySize, std::max(0.0f, minDpPerUnit) * pixelsPerDp);
}

float Canvas::ScaleFactor() const {
    const ScreenRect f = UIScreen::frame();
    return ScaleFactor(static_cast<int>(f.width()), static_cast<int>(f.height()),
                       UIScreen::pixelsPerDp());
}

}  // namespace engine
