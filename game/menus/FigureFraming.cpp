/*
 * Finds the nearest camera distance at which a box around the figure lands wholly inside a screen
 * rectangle. FrameFigure works out the camera's place for a trial distance, tests the box's eight
 * corners through ProjectFromStage, and bisects between the two distance limits.
 */
#include "game/menus/FigureFraming.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kNearest = 0.8f;  // metres from the figure's middle
constexpr float kFarthest = 60.0f;
}  // namespace

bool ProjectFromStage(const engine::ScreenRect& frame, float fieldOfViewDegrees,
                      const engine::Vec3& camera, const engine::Vec3& point, engine::Vec2& out) {
    // At or behind the camera the division below would fail or mirror the point.
    const float depth = point.z - camera.z;
    if (depth <= 0 || frame.empty()) return false;
    const float t = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
    const float aspect = frame.width() / frame.height();
    const float nx = (point.x - camera.x) / (depth * t * aspect);
    // With a 90 degree field of view t is 1: a point 1 m up at depth 2 gives 0.5, which is pixel
    // 810 in a frame 1080 high starting at 0.
    const float ny = (point.y - camera.y) / (depth * t);
    out = {frame.x0 + (nx + 1) * 0.5f * frame.width(), frame.y0 + (ny + 1) * 0.5f * frame.height()};
    return true;
}

FigureShot FrameFigure(const engine::ScreenRect& frame, const engine::ScreenRect& area,
                       float fieldOfViewDegrees, const FigureBox& figure, float margin) {
    FigureShot shot;
    if (frame.empty()) return shot;
    const float t = std::tan(glm::radians(fieldOfViewDegrees) * 0.5f);
    const float aspect = frame.width() / frame.height();
    // The area in the camera's terms (-1..1 across the frame), less the margins.
    const auto ndcX = [&](float x) { return (x - frame.x0) / frame.width() * 2 - 1; };
    const auto ndcY = [&](float y) { return (y - frame.y0) / frame.height() * 2 - 1; };
    // Taken from the height but used on all four sides: an area 500 px high loses 20 px at each
    // edge at the default margin.
    const float pad = margin * std::max(0.0f, area.height());
    const engine::ScreenRect inner{area.x0 + pad, area.y0 + pad, area.x1 - pad, area.y1 - pad};
    const engine::Vec2 centre{(ndcX(inner.x0) + ndcX(inner.x1)) * 0.5f,
                              (ndcY(inner.y0) + ndcY(inner.y1)) * 0.5f};
    // The figure's middle is aimed at the area's middle; the camera steps back until every
    // corner of the figure's box lands inside the area.
    const auto placed = [&](float d) {
        // Undoes the projection for the figure's middle. With t 1, distance 5 and centre.y 0.2,
        // the camera stands 1 m below the middle, which then projects to 1 / 5 = 0.2.
        return engine::Vec3{-centre.x * d * t * aspect, figure.height * 0.5f - centre.y * d * t,
                            -d};
    };
    const auto fitsAt = [&](float d) {
        if (inner.empty()) return false;
        const engine::Vec3 eye = placed(d);
        // The bits of i pick the corner: 5 is right, feet, far side.
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 corner{(i & 1) ? figure.halfWidth : -figure.halfWidth,
                                      (i & 2) ? figure.height : 0.0f,
                                      (i & 4) ? figure.halfDepth : -figure.halfDepth};
            engine::Vec2 p;
            if (!ProjectFromStage(frame, fieldOfViewDegrees, eye, corner, p)) return false;
            if (p.x < inner.x0 || p.x > inner.x1 || p.y < inner.y0 || p.y > inner.y1) return false;
        }
        return true;
    };
    // The search needs an upper end that fits; without one there is nothing to bisect.
    if (!fitsAt(kFarthest)) {
        shot.position = placed(kFarthest);
        return shot;
    }
    float lo = kNearest, hi = kFarthest;
    if (fitsAt(lo)) {
        hi = lo;
    } else {
        for (int i = 0; i < 40; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (fitsAt(mid) ? hi : lo) = mid;
        }
    }
    // hi is only ever set to a distance that fitted, while lo may be just too near.
    shot.position = placed(hi);
    shot.fits = true;
    return shot;
}

}  // namespace game
