#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The ease curves of the tweening library. The numbering is part of the interface: content
// refers to curves by value ("value 7" is easeOutQuart), so new curves go at the end.
enum class EaseType {
    easeInQuad = 0,
    easeOutQuad = 1,
    easeInOutQuad = 2,
    easeInCubic = 3,
    easeOutCubic = 4,
    easeInOutCubic = 5,
    easeInQuart = 6,
    easeOutQuart = 7,
    easeInOutQuart = 8,
    easeInQuint = 9,
    easeOutQuint = 10,
    easeInOutQuint = 11,
    easeInSine = 12,
    easeOutSine = 13,
    easeInOutSine = 14,
    easeInExpo = 15,
    easeOutExpo = 16,
    easeInOutExpo = 17,
    easeInCirc = 18,
    easeOutCirc = 19,
    easeInOutCirc = 20,
    linear = 21,
    spring = 22,
    easeInBounce = 23,
    easeOutBounce = 24,
    easeInOutBounce = 25,
    easeInBack = 26,
    easeOutBack = 27,
    easeInOutBack = 28,
    easeInElastic = 29,
    easeOutElastic = 30,
    easeInOutElastic = 31,
};

inline constexpr int kEaseTypeCount = 32;

// Progress of the curve at normalised time t (clamped to [0, 1]). Every curve starts at 0 and
// ends exactly at 1; back, elastic and spring overshoot in between.
float Ease(EaseType type, float t);

// The curve named by its enumerator ("easeOutQuart"), or nothing.
std::optional<EaseType> EaseTypeFromName(std::string_view name);
std::string_view EaseTypeName(EaseType type);

}  // namespace engine
