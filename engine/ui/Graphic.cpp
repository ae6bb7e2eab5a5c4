/*
 * Runs a graphic's cross-fade and works out the colour it is drawn with. CrossFadeAlpha records
 * the start, the goal and the clock's reading, Update turns the time elapsed since then into the
 * current alpha, and both drawColor forms multiply that in. Enabling or disabling the object ends
 * a running fade.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

namespace {
double Now(bool unscaled) {
    return unscaled ? Time::realtimeSinceStartup()
                    : static_cast<double>(Time::ticks()) / Time::kTicksPerSecond;
}
}  // namespace

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    alpha = math::Clamp01(alpha);
    if (seconds <= 0) {
        fadeAlpha_ = alpha;
        fading_ = false;
        return;
    }
    // Starts from the alpha reached so far, so a fade replaced halfway goes on without a jump.
    fadeFrom_ = fadeAlpha_;
    fadeTo_ = alpha;
    fadeSeconds_ = seconds;
    fadeUnscaled_ = ignoreTimeScale;
    fadeStart_ = Now(ignoreTimeScale);
    fading_ = true;
}

Color Graphic::drawColor() const {
    Color c = color;
    c.a *= fadeAlpha_;
    return c;
}

void Graphic::OnEnable() {
    fadeAlpha_ = 1;
    fading_ = false;
}

void Graphic::OnDisable() {
    fading_ = false;
}

void Graphic::Update() {
    if (!fading_) return;
    // Measured from the clock, not summed from frame lengths, so it ends exactly on time.
    const double elapsed = Now(fadeUnscaled_) - fadeStart_;
    // Capped at 1 so a late frame cannot overshoot; 0.5 s into a 2 s fade from 1 to 0, t is 0.25
    // and the alpha 0.75.
    const float t = static_cast<float>(std::min(1.0, elapsed / fadeSeconds_));
    fadeAlpha_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
}

Color Graphic::drawColor(const Placement& at) const {
    const Color c = drawColor();
    return {c.r * at.tint.r, c.g * at.tint.g, c.b * at.tint.b, c.a * at.tint.a};
}

}  // namespace engine
