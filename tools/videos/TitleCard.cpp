/*
 * Paints one frame of an animated title card from nothing but the brand's look and the time t in
 * seconds, so frames can be drawn in any order. The constructor works out the background once;
 * Draw lays it down, then the mark, then the name, and changes nothing in the card. Movements are
 * mostly Progress windows, a start and a length in seconds, passed through an easing curve. The
 * fades are not painted by Draw: the caller asks Brightness for them and applies the factor
 * itself.
 */
#include "tools/videos/TitleCard.h"

#include <algorithm>
#include <cmath>

#include "tools/videos/StrokeFont.h"

namespace videos {

namespace {

constexpr float kPi = 3.14159265f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// 0 before `start`, 1 after `start + length`, eased between.
float Progress(float t, float start, float length) {
    // The length divides, so it must not be zero. With start 0.7 and length 0.4, t = 0.9 gives
    // 0.5.
    return Clamp01((t - start) / length);
}
float EaseOutCubic(float x) {
    return 1.0f - std::pow(1.0f - x, 3.0f);
}
float EaseInOut(float x) {
    return x * x * (3.0f - 2.0f * x);
}
// Overshoots before settling: it climbs from 0 to about 1.12 near x = 0.56, then falls back to 1,
// which gives sizes a small bounce.
float EaseOutBack(float x) {
    const float c = 1.9f;
    return 1.0f + (c + 1.0f) * std::pow(x - 1.0f, 3.0f) + c * std::pow(x - 1.0f, 2.0f);
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

Polyline RegularPolygon(Point c, float radius, int sides, float turnDegrees) {
    Polyline p;
    // Counts up to and including `sides`, so the first corner is repeated and the outline closes:
    // a square gives five points.
    for (int i = 0; i <= sides; ++i) {
        const float a = (turnDegrees + 360.0f * i / sides) * kPi / 180.0f;
        p.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return p;
}

}  // namespace

TitleCard::TitleCard(BrandLook look, int width, int height)
    : look_(std::move(look)), width_(width), height_(height) {
    // Gradient top to bottom, darkened towards the corners.
    background_.resize(static_cast<size_t>(width) * height);
    const float cx = width * 0.5f;
    const float cy = height * 0.42f;
    const float reach = std::hypot(cx, static_cast<float>(height));
    for (int y = 0; y < height; ++y) {
        // Reads look_ because the parameter has already been moved from. Dividing by height - 1
        // puts the unmixed bottom colour on the last row, and needs a height of at least 2.
        const Rgb row = Mix(look_.top, look_.bottom, static_cast<float>(y) / (height - 1));
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(x - cx, (y - cy) * 1.3f) / reach;
            // Darkening is complete from d = 0.8 outwards and still leaves 15% of the row's
            // colour.
            const float vignette = 1.0f - 0.85f * EaseInOut(Clamp01(d * 1.25f));
            background_[static_cast<size_t>(y) * width + x] = Scale(row, vignette);
        }
    }
}

// In a 3 second clip the fade out runs from 2.4 to 3.0. Multiplying the two fades keeps the result
// within 0..1 even if a short clip makes them overlap.
float TitleCard::Brightness(float t) const {
    const float in = EaseInOut(Progress(t, 0.0f, 0.45f));
    const float out = 1.0f - EaseInOut(Progress(t, look_.seconds - 0.6f, 0.6f));
    return in * out;
}

void TitleCard::Draw(Canvas& canvas, float t) const {
    canvas.Fill(background_);
    DrawMark(canvas, t);
    DrawName(canvas, t);
}

void TitleCard::DrawMark(Canvas& canvas, float t) const {
    // Sizes are written for a frame 720 pixels high and scaled by this, so the proportions hold at
    // other heights.
    const float unit = height_ / 720.0f;
    const Point c{width_ * 0.5f, height_ * 0.39f};
    const float draw = EaseOutCubic(Progress(t, 0.1f, 0.9f));
    const float pulse = 0.85f + 0.15f * std::sin(t * 2.2f * kPi);  // the glow breathes
    const Rgb accent = look_.accent;
    switch (look_.mark) {
        case BrandLook::Mark::Chevron: {
            // Two arms meet at the point; each is traced from its top end down.
            const float half = 92 * unit;
            const float depth = 150 * unit;
            const Point left{c.x - half, c.y - depth * 0.5f};
            const Point right{c.x + half, c.y - depth * 0.5f};
            const Point tip{c.x, c.y + depth * 0.5f};
            canvas.Stroke(PartOf({left, tip}, draw), 20 * unit, accent, 1.0f, 34 * unit,
                          0.45f * pulse);
            canvas.Stroke(PartOf({right, tip}, draw), 20 * unit, accent, 1.0f, 34 * unit,
                          0.45f * pulse);
            // A thinner echo inside, a beat later.
            const float inner = EaseOutCubic(Progress(t, 0.45f, 0.7f));
            const float ih = half * 0.45f;
            canvas.Stroke(PartOf({{c.x - ih, c.y - depth * 0.5f},
                                  {c.x, c.y + depth * 0.05f},
                                  {c.x + ih, c.y - depth * 0.5f}},
                                 inner),
                          6 * unit, Mix(accent, {1, 1, 1}, 0.35f), 0.9f, 12 * unit, 0.3f);
            break;
        }
        case BrandLook::Mark::Diamond: {
            const float grow = EaseOutBack(Progress(t, 0.1f, 0.9f));
            // Settles with a corner up: a diamond, with a square held inside it.
            const float turn = -90.0f + 180.0f * (1.0f - EaseOutCubic(Progress(t, 0.1f, 1.2f)));
            const float r = std::max(0.0f, 95 * unit * grow);
            canvas.Stroke(RegularPolygon(c, r, 4, turn), 12 * unit, accent, 1.0f, 30 * unit,
                          0.4f * pulse);
            // Turns against the outer shape. Once `turn` rests at -90 this angle is 45, so the
            // inner square's sides lie level and upright.
            canvas.Stroke(RegularPolygon(c, r * 0.5f, 4, -turn - 45.0f), 4 * unit,
                          Mix(accent, {1, 1, 1}, 0.4f), 0.8f * Progress(t, 0.5f, 0.4f), 10 * unit,
                          0.25f);
            const float dot = EaseOutBack(Progress(t, 0.7f, 0.5f));
            canvas.Disc(c, 16 * unit * std::max(0.0f, dot), Mix(accent, {1, 1, 1}, 0.6f), 1.0f,
                        26 * unit, 0.5f * pulse);
            break;
        }
        case BrandLook::Mark::Hexagon: {
            const Polyline ring = RegularPolygon(c, 100 * unit, 6, -90.0f);
            canvas.Stroke(PartOf(ring, draw), 13 * unit, accent, 1.0f, 32 * unit, 0.42f * pulse);
            const float inner = Progress(t, 0.55f, 0.5f);
            // The angle follows t directly instead of a window, so the turning never stops: 120
            // degrees over 3 seconds.
            canvas.Stroke(RegularPolygon(c, 52 * unit, 6, -90.0f + 40.0f * t), 5 * unit,
                          Mix(accent, {1, 1, 1}, 0.3f), EaseInOut(inner), 12 * unit, 0.3f);
            canvas.Disc(c, 9 * unit * EaseOutBack(Progress(t, 0.8f, 0.4f)),
                        Mix(accent, {1, 1, 1}, 0.5f), 1.0f, 18 * unit, 0.5f);
            break;
        }
    }
}

// The spacing's window starts at 0.6 but lasts the clip's full length, so letters are still
// parting at the end: at 3 of 3 seconds progress is 0.8, eased to 0.896, about 28.5 of the 30
// units.
void TitleCard::DrawName(Canvas& canvas, float t) const {
    const float unit = height_ / 720.0f;
    const float cap = 62 * unit;
    // The spacing opens slowly over the whole clip.
    const float tracking = (16 + 14 * EaseInOut(Progress(t, 0.6f, look_.seconds))) * unit;
    const Point centre{width_ * 0.5f, height_ * 0.71f};
    const auto letters = StrokeFont::Layout(look_.name, centre, cap, tracking);
    // Needs the same cap and tracking as Layout, or the light and the rule would not line up with
    // the letters.
    const float wordWidth = StrokeFont::Measure(look_.name, cap, tracking);
    // A band of light crosses the word from left to right.
    const float sweep = -0.2f + 1.4f * Progress(t, 1.5f, 0.9f);
    // Travels from a fifth of the word's width before its left edge to a fifth past its right, so
    // the light enters and leaves clear of the letters.
    const float sweepX = centre.x - wordWidth * 0.5f + sweep * wordWidth;
    for (size_t i = 0; i < letters.size(); ++i) {
        // Letters start 0.075 s apart: the seventh begins at 1.15 s and has settled by 1.55 s.
        const float appear = EaseOutCubic(Progress(t, 0.7f + 0.075f * i, 0.4f));
        if (appear <= 0.0f) continue;
        const float rise = (1.0f - appear) * 22 * unit;
        const float d = (letters[i].centre.x - sweepX) / (60 * unit);
        // Falls from 1 at the band to about 0.37 at 60 units away. Distance is taken from the
        // letter's centre, so a letter lights up as a whole.
        const float shine = std::exp(-d * d);
        const Rgb ink = Mix(look_.ink, Mix(look_.accent, {1, 1, 1}, 0.7f), 0.6f * shine);
        for (const Polyline& stroke : letters[i].strokes) {
            Polyline moved = stroke;
            for (Point& p : moved) p.y += rise;
            canvas.Stroke(moved, 7 * unit, ink, appear, 10 * unit, 0.18f + 0.5f * shine);
        }
    }
    // A rule under the name grows out from the middle.
    const float rule = EaseOutCubic(Progress(t, 1.15f, 0.7f));
    if (rule > 0.0f) {
        // Built on the current word width, so the rule goes on widening with the spacing after its
        // own growth ends.
        const float half = (wordWidth * 0.5f + 30 * unit) * rule;
        const float y = centre.y + cap * 0.5f + 30 * unit;
        canvas.Stroke({{centre.x - half, y}, {centre.x + half, y}}, 2.5f * unit, look_.accent, 0.9f,
                      10 * unit, 0.35f);
    }
}

}  // namespace videos
