/*
 * Turns a loosely typed hash into TweenArgs, one key at a time. Values are converted by a helper
 * or read by their exact variant type; a bad one is logged and skipped, so its field stays as it
 * was while the remaining keys still apply.
 */
#include "engine/tween/TweenArgs.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A bool or a string does not count as a number, so {"time", true} is rejected.
std::optional<double> AsNumber(const TweenValue& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    return std::nullopt;
}

std::optional<EaseType> AsEase(const TweenValue& v) {
    if (auto* e = std::get_if<EaseType>(&v)) return *e;
    // An integer outside the enum's range falls through to nullopt instead of being cast to a
    // curve that does not exist.
    if (auto* i = std::get_if<int>(&v))
        if (*i >= 0 && *i < kEaseTypeCount) return static_cast<EaseType>(*i);
    if (auto* s = std::get_if<std::string>(&v)) return EaseTypeFromName(*s);
    return std::nullopt;
}

void WarnBadValue(const std::string& key) {
    Log::Warning("tween: the value of \"" + key + "\" is not usable; the key is ignored");
}

}  // namespace

TweenArgs TweenArgs::FromHash(const TweenHash& hash) {
    TweenArgs args;
    for (const auto& [key, value] : hash) {
        if (key == "scale" || key == "rotation") {
            const Vec3* v = std::get_if<Vec3>(&value);
            if (!v) {
                WarnBadValue(key);
                continue;
            }
            (key == "scale" ? args.scale : args.rotation) = *v;
        } else if (key == "time") {
            const auto n = AsNumber(value);
            // NaN, infinity and negatives are refused: a time of -1 leaves the default of 1
            // second.
            if (!n || !std::isfinite(*n) || *n < 0) {
                WarnBadValue(key);
                continue;
            }
            args.time = static_cast<float>(*n);
        } else if (key == "uiclock") {
            const bool* b = std::get_if<bool>(&value);
            if (!b) {
                WarnBadValue(key);
                continue;
            }
            args.uiClock = *b;
        } else if (key == "easeType" || key == "easetype") {
            // With both spellings present, "easetype" sorts after "easeType" in the map, so its
            // value wins if usable.
            const auto e = AsEase(value);
            if (!e) {
                WarnBadValue(key);
                continue;
            }
            args.easeType = *e;
        } else {
            Log::Warning("tween: unknown key \"" + key + "\" is ignored");
        }
    }
    return args;
}

}  // namespace engine
