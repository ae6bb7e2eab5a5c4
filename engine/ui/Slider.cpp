#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    SetValue(value_);
    ShowValue();
}

float Slider::Clamped(float v) const {
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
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
    const float t = x1 > x0 ? math::Clamp01((x - x0) / (x1 - x0)) : 0.0f;
    return Clamped(min_ + (max_ - min_) * t);
}

void Slider::MoveTo(const PointerEventData& e) {
    const ScreenRect r = UILayout::ScreenRectOf(gameObject());
    SetValue(ValueAt(e.position.x, r.x0, r.x1));
}

}  // namespace engine
