#include "engine/render/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// (x (a x + b)) / (x (c x + d) + e)
constexpr float kA = 2.51f, kB = 0.03f, kC = 2.43f, kD = 0.59f, kE = 0.14f;
}  // namespace

float ToneCurve::Map(float x) {
    x = std::max(0.0f, x);
    return std::clamp((x * (kA * x + kB)) / (x * (kC * x + kD) + kE), 0.0f, 1.0f);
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

const std::string& ToneCurve::Glsl() {
    static const std::string text = [] {
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "vec3 ToneMap(vec3 x) {\n"
                      "    x = max(x, 0.0);\n"
                      "    return clamp((x * (%.4f * x + %.4f)) / (x * (%.4f * x + %.4f) + %.4f), "
                      "0.0, 1.0);\n"
                      "}\n"
                      "vec3 Encode(vec3 c, float gamma) {\n"
                      "    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / gamma));\n"
                      "}\n",
                      kA, kB, kC, kD, kE);
        return std::string(buf);
    }();
    return text;
}

}  // namespace engine
