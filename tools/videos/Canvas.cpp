/*
 * Draws anti-aliased, glowing lines and dots into a float picture and converts it to 8-bit RGBA.
 * Each stroke is blended over what is already there, so call order decides what lies on top, and a
 * background fill replaces everything drawn before it. Strokes share two scratch planes, one for
 * coverage and one for glow, whose contents mean nothing between calls. Colours may rise above 1
 * as glows add up; they are clamped only on conversion.
 */
#include "tools/videos/Canvas.h"

#include <algorithm>
#include <cmath>

namespace videos {

namespace {

float DistanceToSegment(float px, float py, Point a, Point b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // A zero-length segment leaves t at 0, so the result is the distance to the point a;
    // single-point strokes depend on this.
    float t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.x + t * dx - px;
    const float ey = a.y + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// A little gamma lift so the dark backgrounds keep their gradient after compression; a table,
// because this runs for every channel of every pixel of every picture.
constexpr int kLevels = 4096;

const std::vector<uint8_t>& GammaTable() {
    static const std::vector<uint8_t> table = [] {
        // One entry more than kLevels, so that an input of exactly 1.0 has its own slot at index
        // 4096.
        std::vector<uint8_t> t(kLevels + 1);
        for (int i = 0; i <= kLevels; ++i) {
            const float c = std::pow(static_cast<float>(i) / kLevels, 1.0f / 1.1f);
            t[i] = static_cast<uint8_t>(std::lround(c * 255.0f));
        }
        return t;
    }();
    return table;
}

inline uint8_t ToByte(const uint8_t* table, float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return table[static_cast<int>(c * kLevels + 0.5f)];
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height),
      core_(pixels_.size()),
      glow_(pixels_.size()) {}

void Canvas::Fill(const std::vector<Rgb>& background) {
    pixels_ = background;
}

void Canvas::Stroke(const Polyline& line, float thickness, Rgb color, float alpha, float glowRadius,
                    float glowAlpha) {
    if (line.empty() || alpha <= 0.0f) return;
    const float half = thickness * 0.5f;
    const float reach = half + std::max(glowRadius, 1.0f) + 1.0f;
    float minX = line[0].x, maxX = line[0].x, minY = line[0].y, maxY = line[0].y;
    for (const Point& p : line) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX - reach)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY - reach)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY + reach)));
    if (x0 > x1 || y0 > y1) return;

    // Coverage is the nearest segment's, so joints and overlaps are not drawn twice.
    for (int y = y0; y <= y1; ++y) {
        // Only this stroke's box is cleared; the passes below stay inside it, so leftovers
        // elsewhere are not read.
        std::fill(&core_[static_cast<size_t>(y) * width_ + x0],
                  &core_[static_cast<size_t>(y) * width_ + x1] + 1, 0.0f);
        std::fill(&glow_[static_cast<size_t>(y) * width_ + x0],
                  &glow_[static_cast<size_t>(y) * width_ + x1] + 1, 0.0f);
    }
    const size_t segments = line.size() == 1 ? 1 : line.size() - 1;
    for (size_t s = 0; s < segments; ++s) {
        const Point a = line[s];
        const Point b = line.size() == 1 ? line[0] : line[s + 1];
        const int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
        const int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
        const int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
        const int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
        for (int y = sy0; y <= sy1; ++y) {
            for (int x = sx0; x <= sx1; ++x) {
                const float d = DistanceToSegment(x + 0.5f, y + 0.5f, a, b);
                const size_t i = static_cast<size_t>(y) * width_ + x;
                // Coverage falls from 1 to 0 across one pixel centred on the edge: with half = 2,
                // a distance of 1.5 gives 1, 2 gives 0.5 and 2.5 gives 0.
                core_[i] = std::max(core_[i], std::clamp(half + 0.5f - d, 0.0f, 1.0f));
                if (glowRadius > 0.0f) {
                    // Glow is full out to the stroke's edge, then fades: with half = 2 and
                    // glowRadius = 10, a distance of 7 gives 0.5, which is squared to 0.25.
                    const float g = std::max(0.0f, 1.0f - std::max(0.0f, d - half) / glowRadius);
                    glow_[i] = std::max(glow_[i], g * g);
                }
            }
        }
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t i = static_cast<size_t>(y) * width_ + x;
            Rgb& p = pixels_[i];
            const float a = core_[i] * alpha;
            const float g = glow_[i] * glowAlpha * alpha;
            p.r = p.r * (1 - a) + color.r * a + color.r * g;
            p.g = p.g * (1 - a) + color.g * a + color.g * g;
            p.b = p.b * (1 - a) + color.b * a + color.b * g;
        }
    }
}

// A one-point line comes out as a round dot, because Stroke treats it as a segment from the point
// to itself.
void Canvas::Disc(Point centre, float radius, Rgb color, float alpha, float glowRadius,
                  float glowAlpha) {
    Stroke(Polyline{centre}, radius * 2.0f, color, alpha, glowRadius, glowAlpha);
}

void Canvas::ToRgba(std::vector<uint8_t>& out, float brightness) const {
    out.resize(pixels_.size() * 4);
    const uint8_t* table = GammaTable().data();
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // Brightness is applied before the clamp, so a channel at 2.0 still converts to full at
        // brightness 0.5.
        out[4 * i + 0] = ToByte(table, pixels_[i].r * brightness);
        out[4 * i + 1] = ToByte(table, pixels_[i].g * brightness);
        out[4 * i + 2] = ToByte(table, pixels_[i].b * brightness);
        out[4 * i + 3] = 255;
    }
}

// Walks the segments, using up the wanted length, and cuts the one where it runs out. For (0,0),
// (10,0), (10,10) at 0.75, 15 of 20 are wanted: the first segment uses 10 and the second is cut
// halfway, at (10,5).
Polyline PartOf(const Polyline& line, float fraction) {
    if (line.size() < 2 || fraction >= 1.0f) return line;
    if (fraction <= 0.0f) return {};
    float total = 0.0f;
    for (size_t i = 1; i < line.size(); ++i) {
        total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    }
    float left = total * fraction;
    Polyline out{line[0]};
    for (size_t i = 1; i < line.size(); ++i) {
        const float len = std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
        if (len >= left) {
            const float t = len > 0 ? left / len : 0.0f;
            out.push_back({line[i - 1].x + (line[i].x - line[i - 1].x) * t,
                           line[i - 1].y + (line[i].y - line[i - 1].y) * t});
            return out;
        }
        out.push_back(line[i]);
        left -= len;
    }
    // Reached only when rounding leaves a sliver of length after the last segment; by then the
    // whole line has been copied.
    return out;
}

}  // namespace videos
