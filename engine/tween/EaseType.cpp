/*
 * Maps normalised time to eased progress through pure functions. Ease settles the ends of the
 * range first, then picks the formula for the curve. Several families write out only the ease-in
 * shape: the ease-out is that shape turned half round, 1 - in(1 - t), and InOut joins the two.
 * Bounce goes the other way, with InBounce derived from OutBounce. The name lookups share one
 * table indexed by enum value.
 */
#include "engine/tween/EaseType.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, 7.5625 being 2.75 squared, each shifted to its own low point.
// They meet at 1: at t = 1/2.75 the first reaches 1 and the second starts from 0.25 + 0.75. The
// later low points rise through 0.75, 0.9375 and 0.984375, so the bounces shrink.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The first half runs `in` at double speed and half height, the second is its mirror image: with
// Quad, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The halves meet at 0.5 only if in(1) is 1.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float InPow(float t, int n) {
    return std::pow(t, static_cast<float>(n));
}
float OutPow(float t, int n) {
    return 1 - std::pow(1 - t, static_cast<float>(n));
}

float InSine(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float InExpo(float t) {
    // Without the test, t = 0 would give 2^-10, about 0.001, instead of 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float InCirc(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
// Negative until t passes s / (s + 1), about 0.63; the lowest point is about -0.1, near t = 0.42.
float InBack(float t) {
    constexpr float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}
float InElastic(float t) {
    // The formula alone leaves about -0.0005 at t = 0, so the ends are returned directly.
    if (t <= 0 || t >= 1) return t;
    constexpr float p = 0.3f;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * (2 * kPi) / p);
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
float Quart(float t) {
    return InPow(t, 4);
}
float Quint(float t) {
    return InPow(t, 5);
}

float Spring(float t) {
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
           (1 + 1.2f * (1 - t));
}

// Must follow the enum's numbering, since an index here is cast to and from EaseType. One name too
// few still compiles and leaves an empty last entry.
constexpr std::array<std::string_view, kEaseTypeCount> kNames = {
    "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
    "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic",  "easeInOutElastic",
};

}  // namespace

float Ease(EaseType type, float t) {
    if (!(t > 0)) return 0;  // NaN too
    // Answered before the switch, so rounding in a formula cannot leave the end just off 1.
    if (t >= 1) return 1;
    switch (type) {
        case EaseType::easeInQuad:
            return Quad(t);
        case EaseType::easeOutQuad:
            return OutPow(t, 2);
        case EaseType::easeInOutQuad:
            return InOut(Quad, t);
        case EaseType::easeInCubic:
            return Cubic(t);
        case EaseType::easeOutCubic:
            return OutPow(t, 3);
        case EaseType::easeInOutCubic:
            return InOut(Cubic, t);
        case EaseType::easeInQuart:
            return Quart(t);
        case EaseType::easeOutQuart:
            return OutPow(t, 4);
        case EaseType::easeInOutQuart:
            return InOut(Quart, t);
        case EaseType::easeInQuint:
            return Quint(t);
        case EaseType::easeOutQuint:
            return OutPow(t, 5);
        case EaseType::easeInOutQuint:
            return InOut(Quint, t);
        case EaseType::easeInSine:
            return InSine(t);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2);
        case EaseType::easeInOutSine:
            return InOut(InSine, t);
        case EaseType::easeInExpo:
            return InExpo(t);
        case EaseType::easeOutExpo:
            return 1 - InExpo(1 - t);
        case EaseType::easeInOutExpo:
            return InOut(InExpo, t);
        case EaseType::easeInCirc:
            return InCirc(t);
        case EaseType::easeOutCirc:
            return 1 - InCirc(1 - t);
        case EaseType::easeInOutCirc:
            return InOut(InCirc, t);
        case EaseType::linear:
            return t;
        case EaseType::spring:
            return Spring(t);
        case EaseType::easeInBounce:
            return InBounce(t);
        case EaseType::easeOutBounce:
            return OutBounce(t);
        case EaseType::easeInOutBounce:
            return InOut(InBounce, t);
        case EaseType::easeInBack:
            return InBack(t);
        case EaseType::easeOutBack:
            return 1 - InBack(1 - t);
        case EaseType::easeInOutBack:
            return InOut(InBack, t);
        case EaseType::easeInElastic:
            return InElastic(t);
        case EaseType::easeOutElastic:
            return 1 - InElastic(1 - t);
        case EaseType::easeInOutElastic:
            return InOut(InElastic, t);
    }
    return t;  // an out-of-range value cast into the enum: linear rather than nothing
}

std::optional<EaseType> EaseTypeFromName(std::string_view name) {
    for (int i = 0; i < kEaseTypeCount; ++i)
        if (kNames[i] == name) return static_cast<EaseType>(i);
    return std::nullopt;
}

std::string_view EaseTypeName(EaseType type) {
    const int i = static_cast<int>(type);
    // The bounds test keeps a value cast from outside the enum from reading past the table.
    return i >= 0 && i < kEaseTypeCount ? kNames[i] : std::string_view("unknown");
}

}  // namespace engine
