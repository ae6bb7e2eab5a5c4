#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}
Canvas::~Canvas() {
    std::erase(Registry(), this);
}
const std::vector<Canvas*>& Canvas::all() {
    return Registry();
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
    const float w = std::max(1.0f, referenceResolution.x);
    const float h = std::max(1.0f, referenceResolution.y);
    const float m = math::Clamp01(matchWidthOrHeight);
    // Blend in log space so that halfway between width and height is a true middle.
    const float lw = std::log2(static_cast<float>(screenWidth) / w);
    const float lh = std::log2(static_cast<float>(screenHeight) / h);
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace engine
