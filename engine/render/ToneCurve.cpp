/*
 * Maps linear scene light to screen values and supplies the same formulas as GLSL text. Apply runs
 * exposure, Map and Encode on each channel in that order.
 */
#include "engine/render/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Straight up to the knee, then a shoulder that bends towards white without reaching it, its
// slope continuous at the knee.
constexpr float kKnee = 0.55f;
}  // namespace

// At the knee the exponential is 1, so value and slope both join the straight part. An input of 1
// gives 0.55 + 0.45 * (1 - exp(-1)), about 0.83.
float ToneCurve::Map(float x) {
    x = std::max(0.0f, x);
    if (x <= kKnee) return x;
    return kKnee + (1 - kKnee) * (1 - std::exp(-(x - kKnee) / (1 - kKnee)));
}

float ToneCurve::Encode(float linear, float gamma) {
    return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / gamma);
}

float ToneCurve::Decode(float value, float gamma) {
    return std::pow(std::max(0.0f, value), gamma);
}

Vec3 ToneCurve::Apply(const Vec3& light, float exposure, float gamma) {
    Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = Encode(Map(light[i] * exposure), gamma);
    return out;
}

// Built once from kKnee, so changing that constant changes both versions. The step picks line or
// shoulder for each channel separately.
const std::string& ToneCurve::Glsl() {
    static const std::string text = [] {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "vec3 ToneMap(vec3 x) {\n"
                      "    x = max(x, 0.0);\n"
                      "    vec3 shoulder = %.4f + %.4f * (1.0 - exp(-(x - %.4f) / %.4f));\n"
                      "    return mix(x, shoulder, step(%.4f, x));\n"
                      "}\n"
                      "vec3 Encode(vec3 c, float gamma) {\n"
                      "    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / gamma));\n"
                      "}\n",
                      kKnee, 1 - kKnee, kKnee, 1 - kKnee, kKnee);
        return std::string(buf);
    }();
    return text;
}

}  // namespace engine
