/*
 * Turns text into polylines for line-drawn capitals, centred on a point. Glyphs are kept in a
 * table on a grid 6 units high with y down, and layout scales them by the cap height and moves
 * them into place from left to right. Measuring and layout must use the same advances and gaps,
 * since the measured width decides where the first letter starts.
 */
#include "tools/videos/StrokeFont.h"

#include <cmath>
#include <map>

namespace videos {

namespace {

constexpr float kGridHeight = 6.0f;
constexpr float kGap = 1.3f;  // units between letters
constexpr float kPi = 3.14159265f;

struct Glyph {
    float width = 4.0f;  // units
    std::vector<Polyline> strokes;
};

// Points of an elliptical arc, angles in degrees with y down (90 is straight down).
Polyline Arc(float cx, float cy, float rx, float ry, float from, float to, int steps = 24) {
    Polyline out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / steps) * kPi / 180.0f;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

Polyline Join(std::initializer_list<Polyline> parts) {
    Polyline out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::map<char, Glyph>& Glyphs() {
    static const std::map<char, Glyph> glyphs = [] {
        std::map<char, Glyph> g;
        g['A'] = {4, {{{0, 6}, {2, 0}, {4, 6}}, {{0.75f, 3.9f}, {3.25f, 3.9f}}}};
        g['B'] = {4,
                  {{{0, 0}, {0, 6}},
                   Join({{{0, 0}}, Arc(2.45f, 1.45f, 1.45f, 1.45f, -90, 90), {{0, 2.9f}}}),
                   Join({{{0, 2.9f}}, Arc(2.45f, 4.45f, 1.55f, 1.55f, -90, 90), {{0, 6}}})}};
        g['E'] = {3.4f, {{{3.4f, 0}, {0, 0}, {0, 6}, {3.4f, 6}}, {{0, 3}, {2.8f, 3}}}};
        g['I'] = {0, {{{0, 0}, {0, 6}}}};
        g['K'] = {3.8f, {{{0, 0}, {0, 6}}, {{3.8f, 0}, {0, 3.7f}}, {{1.35f, 2.55f}, {3.8f, 6}}}};
        g['L'] = {3.3f, {{{0, 0}, {0, 6}, {3.3f, 6}}}};
        g['N'] = {4, {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}};
        g['O'] = {4.6f, {Arc(2.3f, 3, 2.3f, 3, 0, 360, 56)}};
        g['R'] = {4,
                  {Join({{{0, 6}, {0, 0}}, Arc(2.35f, 1.6f, 1.6f, 1.6f, -90, 90), {{0, 3.2f}}}),
                   {{2.0f, 3.2f}, {4, 6}}}};
        // The upper arc runs backwards over the top and left to (1.95, 3), exactly where the lower
        // arc starts, so the two join into one unbroken stroke.
        g['S'] = {3.9f,
                  {Join({Arc(1.95f, 1.5f, 1.9f, 1.5f, -25, -270, 28),
                         Arc(1.95f, 4.5f, 1.95f, 1.5f, -90, 155, 28)})}};
        g['T'] = {4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}};
        g['V'] = {4.2f, {{{0, 0}, {2.1f, 6}, {4.2f, 0}}}};
        g['Z'] = {4, {{{0, 0}, {4, 0}, {0, 6}, {4, 6}}}};
        return g;
    }();
    return glyphs;
}

float AdvanceUnits(char c) {
    const auto& glyphs = Glyphs();
    const auto it = glyphs.find(c);
    // Characters without a glyph, such as spaces and lower-case letters, take up 2.5 units.
    return it != glyphs.end() ? it->second.width : 2.5f;
}

}  // namespace

float StrokeFont::Measure(const std::string& text, float capHeight, float tracking) {
    const float unit = capHeight / kGridHeight;
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        w += AdvanceUnits(text[i]) * unit;
        // Gaps fall only between letters, and tracking is not scaled by the unit. "IL" at
        // capHeight 60 and tracking 2 measures 0 + 15 + 33 = 48.
        if (i + 1 < text.size()) w += kGap * unit + tracking;
    }
    return w;
}

std::vector<StrokeFont::Letter> StrokeFont::Layout(const std::string& text, Point centre,
                                                   float capHeight, float tracking) {
    const float unit = capHeight / kGridHeight;
    float x = centre.x - Measure(text, capHeight, tracking) * 0.5f;
    const float top = centre.y - capHeight * 0.5f;
    std::vector<Letter> out;
    const auto& glyphs = Glyphs();
    for (char c : text) {
        const float advance = AdvanceUnits(c) * unit;
        const auto it = glyphs.find(c);
        // A character without a glyph moves x along but adds no Letter, so the result can be
        // shorter than the text.
        if (it != glyphs.end()) {
            Letter letter;
            letter.centre = {x + advance * 0.5f, centre.y};
            for (const Polyline& stroke : it->second.strokes) {
                Polyline p;
                for (const Point& q : stroke) p.push_back({x + q.x * unit, top + q.y * unit});
                letter.strokes.push_back(std::move(p));
            }
            out.push_back(std::move(letter));
        }
        x += advance + kGap * unit + tracking;
    }
    return out;
}

}  // namespace videos
