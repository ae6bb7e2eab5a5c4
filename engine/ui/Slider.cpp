/*
 * Keeps a number within a range, moves it to the pointer and draws it. Presses and drags reach
 * MoveTo, which maps the pointer's x through ValueAt and passes the result to SetValue; that
 * stores it, refreshes the text and raises the event. Draw shows the stored value as segments or
 * as a filled track with a handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPainter.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    // std::clamp in Clamped needs its low bound no higher than its high one.
    max_ = std::max(min, max);
    SetValue(value_);
    // Repeated here because SetValue returns before refreshing the text when the value stays the
    // same.
    ShowValue();
}

float Slider::Clamped(float v) const {
    // NaN would pass the clamp and, being unequal to itself, count as a change every time.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    // Compared after clamping and rounding, so dragging on past an end raises nothing more.
    if (v == value_) return;
    value_ = v;
    ShowValue();
    onValueChanged.Raise(v);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    ShowValue();
}

void Slider::ShowValue() {
    Text* t = valueText.get();
    if (!t) return;
    if (valueFormat) {
        t->SetText(valueFormat(value_));
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value_));
        t->SetText(buf);
    }
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

float Slider::ValueAt(float x, float x0, float x1) const {
    // On a track from 100 to 300, x 150 gives 0.25, which is 2.5 in a range of 0 to 10, or 3 with
    // wholeNumbers. A track without width gives the minimum.
    const float t = x1 > x0 ? math::Clamp01((x - x0) / (x1 - x0)) : 0.0f;
    return Clamped(min_ + (max_ - min_) * t);
}

void Slider::MoveTo(const PointerEventData& e) {
    const ScreenRect r = UILayout::ScreenRectOf(gameObject());
    SetValue(ValueAt(e.position.x, r.x0, r.x1));
}

void Slider::Draw(UIPainter& painter, const Placement& at) const {
    // The share of the track filled up to the handle, which stands full height: the value reads
    // at a glance, and its number (a child text) exactly.
    const ScreenRect& r = at.rect;
    const Color tint = stateTint();
    const float x = r.x0 + r.width() * normalizedValue();
    painter.Rect(r, Mul(Grey(0.1f, 0.9f), tint));
    Color fill = fillColor;
    fill.a *= 0.55f;
    const float steps = maxValue() - minValue();
    if (wholeNumbers && steps >= 1 && steps <= 6) {
        // A choice of a few: one segment a choice along the row, the chosen one lit, so a
        // finger sees where to tap for each.
        const int n = static_cast<int>(steps) + 1;
        // Counted from the minimum: in a range of 2 to 5 there are four segments, and value 4
        // lights index 2.
        const int chosen = static_cast<int>(std::lround(value() - minValue()));
        const float w = r.width() / static_cast<float>(n);
        const float bar = std::max(3.0f, r.height() * 0.08f);
        const float gap = std::max(2.0f, 2 * at.canvasScale * at.scale.x);
        for (int i = 0; i < n; ++i) {
            const ScreenRect seg{r.x0 + w * static_cast<float>(i) + gap, r.y0 + gap,
                                 r.x0 + w * static_cast<float>(i + 1) - gap, r.y0 + gap + bar};
            if (i == chosen) {
                Color soft = fill;
                soft.a *= 0.45f;
                // Together with the 0.55 above, about a quarter of fillColor's alpha is left for
                // this backing; the bar drawn over it keeps the full alpha.
                painter.Rect({seg.x0, r.y0, seg.x1, r.y1}, Mul(soft, tint));
            }
            painter.Rect(seg, Mul(i == chosen ? fillColor : Grey(0.3f, 0.9f), tint));
        }
    } else {
        painter.Rect({r.x0, r.y0, x, r.y1}, Mul(fill, tint));
        // At least 2 pixels each side of x, so the handle stays visible on a small canvas.
        const float half = std::max(2.0f, 3 * at.canvasScale * at.scale.x);
        painter.Rect({x - half, r.y0, x + half, r.y1}, Mul(handleColor, tint));
    }
}

}  // namespace engine
