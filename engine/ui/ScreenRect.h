#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle in screen pixels, origin at the bottom-left corner, y up (the
// layout's convention; the window flips it when it draws).
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    Vec2 center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    bool empty() const { return width() <= 0 || height() <= 0; }
    // Half-open on the far edges, so two rectangles that touch never both contain a point.
    bool Contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
    bool operator==(const ScreenRect&) const = default;
};

// The largest rectangle of width/height `aspect` centred in `r` (r itself when aspect <= 0).
inline ScreenRect FitInside(const ScreenRect& r, float aspect) {
    if (aspect <= 0 || r.empty()) return r;
    const float ra = r.width() / r.height();
    const Vec2 c = r.center();
    if (ra > aspect) {
        const float w = r.height() * aspect;
        return {c.x - w / 2, r.y0, c.x + w / 2, r.y1};
    }
    const float h = r.width() / aspect;
    return {r.x0, c.y - h / 2, r.x1, c.y + h / 2};
}

}  // namespace engine
