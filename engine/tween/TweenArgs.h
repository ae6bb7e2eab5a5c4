#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Math.h"
#include "engine/tween/EaseType.h"

namespace engine {

// One value of a tween hash: a vector ("scale", "rotation"), a number ("time") or an ease
// curve ("easeType", as the enumerator, its value or its name).
using TweenValue = std::variant<Vec3, float, double, int, EaseType, std::string, bool>;

// A tween as content writes it: {{"scale", Vec3(1)}, {"time", 0.3f}, {"easeType",
// EaseType::easeOutQuart}}. Keys: "scale", "rotation", "time", "easeType" (or "easetype"),
// "uiclock" (true: on the UI clock, which the player's game speed does not slow).
using TweenHash = std::map<std::string, TweenValue>;

// What a tween does, with defaults. Built directly or from a hash.
struct TweenArgs {
    std::optional<Vec3> scale;     // target local scale
    std::optional<Vec3> rotation;  // target orientation, world-space Euler angles in degrees
    float time = 1;                // seconds of scaled game time [>= 0; 0 lands at once]
    EaseType easeType = EaseType::easeOutExpo;
    bool uiClock = false;  // `time` is of the UI clock (Time::uiTime) instead of the game clock
    std::function<void()> onComplete;  // after the target has been set; not on a cut-short tween

    // Reads the hash; an unknown key or a value of the wrong kind is warned about (naming it)
    // and ignored.
    static TweenArgs FromHash(const TweenHash& hash);
};

}  // namespace engine
