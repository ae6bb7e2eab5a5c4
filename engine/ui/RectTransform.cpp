/*
 * Sets a rectangle by its edges or by common placements. Each offset setter reads the opposite
 * offset first, because that is computed from the fields it then overwrites.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

void RectTransform::SetOffsetMin(Vec2 offset) {
    const Vec2 max = offsetMax();
    sizeDelta = max - offset;
    // With offsets 10 and 110 and pivot 0.5, the size is 100 and the position 60.
    anchoredPosition = offset + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(Vec2 offset) {
    const Vec2 min = offsetMin();
    sizeDelta = offset - min;
    anchoredPosition = min + sizeDelta * pivot;
}

void RectTransform::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = position;
    sizeDelta = size;
}

}  // namespace engine
