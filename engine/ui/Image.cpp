/*
 * Draws a sprite or a plain colour whole, as a bar cut along one axis, or as a pie. Draw first
 * settles the area and the part of the texture to show, then picks one of the three ways by type,
 * fill amount and fill method. RimPoint supplies the pie's outline, cut to the rectangle's edge.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/UIPainter.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN is caught first, since its comparisons are all false and a clamp need not stop it.
    fillAmount_ = std::isnan(amount) ? 0.0f : math::Clamp01(amount);
}

namespace {

// Where a ray from the rectangle's centre at `angle` (radians, 0 right, counter-clockwise)
// leaves it.
Vec2 RimPoint(const ScreenRect& r, float angle) {
    const Vec2 c = r.center();
    const float hw = r.width() / 2, hh = r.height() / 2;
    const float cs = std::cos(angle), sn = std::sin(angle);
    // The ray meets a vertical side after hw/|cos| and a horizontal one after hh/|sin|, and the
    // nearer one counts. A ray parallel to a side gets 1e9 for it instead of a division by zero,
    // so the other side decides.
    const float t = std::min(std::abs(cs) > 1e-6f ? hw / std::abs(cs) : 1e9f,
                             std::abs(sn) > 1e-6f ? hh / std::abs(sn) : 1e9f);
    return c + Vec2(cs, sn) * t;
}

}  // namespace

void Image::Draw(UIPainter& painter, const Placement& at) const {
    const Color color = drawColor(at);
    ScreenRect area = at.rect;
    if (preserveAspect && !sprite.empty())
        if (const Vec2 size = painter.PictureSize(sprite.texture); size.y > 0) {
            const Vec2 span = sprite.uvMax - sprite.uvMin;
            // The shape is that of the part cut out: the left half of a 200 by 100 texture has
            // aspect 1.
            area = FitInside(at.rect, size.x * span.x / std::max(1e-6f, size.y * span.y));
        }
    const Vec2 uv0 = sprite.empty() ? Vec2(0) : sprite.uvMin;
    const Vec2 uv1 = sprite.empty() ? Vec2(1) : sprite.uvMax;
    if (type == Type::Simple || fillAmount() >= 1) {
        painter.Rect(area, color, sprite.texture, uv0, uv1);
    } else if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        // A bar: the filled share of the rectangle and of the picture, along one axis, from
        // the origin's end.
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        float ScreenRect::*lo = horizontal ? &ScreenRect::x0 : &ScreenRect::y0;
        float ScreenRect::*hi = horizontal ? &ScreenRect::x1 : &ScreenRect::y1;
        const int axis = horizontal ? 0 : 1;
        const float f = fillAmount();
        ScreenRect part = area;
        Vec2 p0 = uv0, p1 = uv1;
        if (fillOrigin == 1) {
            // The picture is cut by the same share as the rectangle, so it is uncovered rather
            // than squeezed: over x 0 to 200 at 0.25 the bar starts at 150.
            part.*lo = area.*hi - (area.*hi - area.*lo) * f;
            p0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
        } else {
            // Any origin other than 1 lands here, the default 2 included.
            part.*hi = area.*lo + (area.*hi - area.*lo) * f;
            p1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
        }
        painter.Rect(part, color, sprite.texture, p0, p1);
    } else if (fillAmount() > 0) {
        // Origins: 0 bottom, 1 right, 2 top, 3 left.
        const float kPi = 3.14159265f;
        const float starts[] = {-kPi / 2, 0, kPi / 2, kPi};
        const float start = starts[std::clamp(fillOrigin, 0, 3)];
        const float sweep = 2 * kPi * fillAmount() * (fillClockwise ? -1.0f : 1.0f);
        // Finer for larger shares: a half gives 32 steps and so 33 rim points.
        const int steps = std::max(2, static_cast<int>(64 * fillAmount()));
        std::vector<Vec2> rim;
        for (int i = 0; i <= steps; ++i)
            rim.push_back(
                RimPoint(area, start + sweep * static_cast<float>(i) / static_cast<float>(steps)));
        painter.Fan(area.center(), rim, area, color, sprite.texture);
    }
}

}  // namespace engine
