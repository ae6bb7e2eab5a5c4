/*
 * Draws the menu icons in code as signed distance shapes and stores them as white textures whose
 * alpha is the shape. RegisterIcons gives each icon a function from a point to a distance, built
 * from circles, boxes, strokes and polygons that Union joins and Cut carves; PaintIcon samples it
 * at pixel centres. A name already in the texture registry is skipped, so a second shape under the
 * same name is not painted.
 */
#include "content/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureRegistry.h"

namespace content {

namespace {

using engine::Vec2;
constexpr int kSize = 96;  // pixels of each icon's picture
constexpr float kPi = 3.14159265f;

// A shape as a signed distance in the icon's space (-1..1 across, y up): below 0 inside.
using Shape = std::function<float(Vec2)>;

float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}
float Box(Vec2 p, Vec2 c, Vec2 half, float round = 0) {
    const Vec2 d = glm::abs(p - c) - half + Vec2(round);
    return glm::length(glm::max(d, Vec2(0))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// `h` is how far along the line the nearest point lies, clamped so that the stroke ends in round
// caps. `thickness` is half the stroke's width, and a and b must differ or the division is 0 / 0.
float Segment(Vec2 p, Vec2 a, Vec2 b, float thickness) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness;
}
// A closed polygon: distance to its edges, negative inside (even-odd).
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i], 0));
        // Each edge crossed by a ray going right flips `inside`. An edge counts only if its ends
        // lie on different sides of p.y, which also skips level edges, so the division never meets
        // zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}
float Union(float a, float b) {
    return std::min(a, b);
}
// Takes b out of a: inside b, -b is positive, so the max puts the point outside.
float Cut(float a, float b) {
    return std::max(a, -b);
}

std::vector<Vec2> StarPoints(float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        // The shift down evens out the star: with an outer radius of 0.95 it spans -0.77 to 0.95
        // without it and -0.82 to 0.90 with it.
        v.push_back({std::cos(a) * r, std::sin(a) * r - 0.05f});
    }
    return v;
}

void PaintIcon(const char* name, const Shape& shape) {
    if (engine::TextureRegistry::Has(name)) return;
    engine::TextureRegistry::Paint(name, kSize, kSize, [shape](int x, int y) {
        const float half = kSize / 2.0f;
        // Rows run downwards and y upwards, hence the flip. `half` is 48, so a distance times
        // `half` is in pixels: alpha is 0.5 on the edge and reaches 1 half a pixel inside.
        const Vec2 p{(static_cast<float>(x) + 0.5f) / half - 1,
                     1 - (static_cast<float>(y) + 0.5f) / half};
        // One pixel of soft edge.
        const float alpha = std::clamp(0.5f - shape(p) * half, 0.0f, 1.0f);
        return engine::Color{1, 1, 1, alpha};
    });
}

}  // namespace

void RegisterIcons() {
    const std::vector<Vec2> star = StarPoints(0.95f, 0.4f);
    PaintIcon(icons::kStar, [star](Vec2 p) { return Polygon(p, star); });
    PaintIcon(icons::kLock, [](Vec2 p) {
        const float body = Box(p, {0, -0.3f}, {0.62f, 0.48f}, 0.08f);
        const float shackle = std::abs(Circle(p, {0, 0.22f}, 0.4f)) - 0.12f;
        // Keeps only the arch of the ring: the box covers y from -1 to 0.2, and the body's top is
        // at 0.18.
        const float upper = Cut(shackle, Box(p, {0, -0.4f}, {1, 0.6f}));
        const float keyhole =
            Union(Circle(p, {0, -0.22f}, 0.12f), Box(p, {0, -0.42f}, {0.05f, 0.18f}));
        return Cut(Union(body, upper), keyhole);
    });
    PaintIcon(icons::kFilm, [](Vec2 p) {
        float d = Box(p, {0, 0}, {0.92f, 0.62f}, 0.06f);
        for (int i = 0; i < 5; ++i) {
            const float x = -0.72f + 0.36f * static_cast<float>(i);
            d = Cut(d, Box(p, {x, 0.48f}, {0.09f, 0.07f}));
            d = Cut(d, Box(p, {x, -0.48f}, {0.09f, 0.07f}));
        }
        // The frame in the middle shows a play mark.
        d = Cut(d, Box(p, {0, 0}, {0.72f, 0.3f}, 0.03f));
        // The play mark has to be joined after the window is cut, or the cut would remove it.
        return Union(d, Polygon(p, {{-0.12f, 0.2f}, {-0.12f, -0.2f}, {0.2f, 0}}));
    });
    PaintIcon(icons::kCoin, [](Vec2 p) {
        const float rim = Circle(p, {0, 0}, 0.92f);
        const float ring = std::abs(Circle(p, {0, 0}, 0.66f)) - 0.06f;
        return Cut(rim, ring);
    });
    PaintIcon(icons::kGear, [](Vec2 p) {
        const float a = std::atan2(p.y, p.x);
        // Eight teeth, one per period of the cosine. Tripling and clamping flattens the wave, so
        // the radius rests at 0.9 on a tooth and 0.54 in a gap, with short slopes between.
        const float teeth = 0.72f + 0.18f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
        const float d = glm::length(p) - teeth;
        return Cut(d, Circle(p, {0, 0}, 0.3f));
    });
    PaintIcon(icons::kPerson, [](Vec2 p) {
        const float head = Circle(p, {0, 0.45f}, 0.34f);
        const float body = Cut(Circle(p, {0, -0.75f}, 0.78f), Box(p, {0, -1.5f}, {1, 0.6f}));
        return Union(head, body);
    });
    PaintIcon(icons::kBack, [](Vec2 p) {
        return Union(Segment(p, {0.3f, 0.62f}, {-0.32f, 0}, 0.13f),
                     Segment(p, {-0.32f, 0}, {0.3f, -0.62f}, 0.13f));
    });
    PaintIcon(icons::kNext, [](Vec2 p) {
        return Union(Segment(p, {-0.3f, 0.62f}, {0.32f, 0}, 0.13f),
                     Segment(p, {0.32f, 0}, {-0.3f, -0.62f}, 0.13f));
    });
    PaintIcon(icons::kPause, [](Vec2 p) {
        return Union(Box(p, {-0.3f, 0}, {0.16f, 0.66f}, 0.04f),
                     Box(p, {0.3f, 0}, {0.16f, 0.66f}, 0.04f));
    });
    PaintIcon(icons::kClose, [](Vec2 p) {
        return Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.14f),
                     Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.14f));
    });
    PaintIcon(icons::kGames, [](Vec2 p) {
        float d = 1e9f;
        for (float x : {-0.42f, 0.42f})
            for (float y : {-0.42f, 0.42f}) d = Union(d, Box(p, {x, y}, {0.32f, 0.32f}, 0.08f));
        return d;
    });
    PaintIcon(icons::kPlay, [](Vec2 p) {
        return Polygon(p, {{-0.5f, 0.72f}, {-0.5f, -0.72f}, {0.75f, 0}});
    });
    PaintIcon(icons::kGhost, [](Vec2 p) {
        // A sheet with a dome for a head, a ragged hem and two hollow eyes.
        const float hem = -0.7f + 0.12f * std::cos(p.x * 9);
        float d = Union(Circle(p, {0, 0.18f}, 0.62f), Box(p, {0, -0.3f}, {0.62f, 0.48f}));
        // Below the wavy line hem - p.y is positive, so the max trims the sheet there.
        d = std::max(d, hem - p.y);
        d = Cut(d, Circle(p, {-0.24f, 0.22f}, 0.12f));
        return Cut(d, Circle(p, {0.24f, 0.22f}, 0.12f));
    });
    PaintIcon(icons::kSun, [](Vec2 p) {
        float d = Circle(p, {0, 0}, 0.36f);
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i) * kPi / 4;
            const Vec2 dir{std::cos(a), std::sin(a)};
            // With its round cap a ray begins at 0.49, clear of the disc, which ends at 0.36.
            d = Union(d, Segment(p, dir * 0.56f, dir * 0.86f, 0.07f));
        }
        return d;
    });
    PaintIcon(icons::kKeyboard, [](Vec2 p) {
        float d = Box(p, {0, 0}, {0.94f, 0.56f}, 0.1f);
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 5; ++k)
                d = Cut(d, Box(p, {-0.64f + 0.32f * static_cast<float>(k), 0.26f - 0.26f * row},
                               {0.1f, 0.08f}, 0.02f));
        return Cut(d, Box(p, {0, -0.3f}, {0.46f, 0.08f}, 0.02f));  // the space bar
    });
    PaintIcon(icons::kGamepad, [](Vec2 p) {
        float d =
            Union(Box(p, {0, 0.08f}, {0.62f, 0.34f}, 0.16f),
                  Union(Circle(p, {-0.56f, -0.18f}, 0.36f), Circle(p, {0.56f, -0.18f}, 0.36f)));
        // The D-pad on the left, two buttons on the right.
        d = Cut(d, Union(Box(p, {-0.52f, 0}, {0.2f, 0.06f}), Box(p, {-0.52f, 0}, {0.06f, 0.2f})));
        d = Cut(d, Circle(p, {0.44f, 0.1f}, 0.08f));
        return Cut(d, Circle(p, {0.62f, -0.08f}, 0.08f));
    });
}

}  // namespace content
