/*
 * Holds one shared set of look values behind static getters and setters. The getters hand back
 * what is stored, so the limits are applied on the way in: numeric setters clamp or replace bad
 * input, while colours and switches are kept as given.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Lit in linear light, a bulb's fall-off reads brighter and its centre dimmer than the houses
// were authored for: this exposure keeps their frames as bright on average as they were.
constexpr float kDefaultExposure = 1.6f;
// The initialisers are the defaults, used both at start-up and by Reset, so a new setting needs
// its default only here.
struct State {
    Color ambient{0.05f, 0.055f, 0.07f, 1};
    bool fog = true;
    Color fogColor{0.01f, 0.012f, 0.016f, 1};
    float fogDensity = 0.09f;
    bool postProcessing = true;
    float exposure = kDefaultExposure;
    float gamma = 2.2f;
    float emissive = 3.0f;
    float renderScale = 0;
};
State s;
}  // namespace

Color RenderSettings::ambientLight() {
    return s.ambient;
}
void RenderSettings::SetAmbientLight(Color c) {
    s.ambient = c;
}
bool RenderSettings::fog() {
    return s.fog;
}
void RenderSettings::SetFog(bool on) {
    s.fog = on;
}
Color RenderSettings::fogColor() {
    return s.fogColor;
}
void RenderSettings::SetFogColor(Color c) {
    s.fogColor = c;
}
float RenderSettings::fogDensity() {
    return s.fogDensity;
}
void RenderSettings::SetFogDensity(float d) {
    // With 0 as the first argument, a NaN fails the comparison and is stored as 0.
    s.fogDensity = std::max(0.0f, d);
}
bool RenderSettings::postProcessing() {
    return s.postProcessing;
}
void RenderSettings::SetPostProcessing(bool on) {
    s.postProcessing = on;
}
float RenderSettings::exposure() {
    return s.exposure;
}
void RenderSettings::SetExposure(float e) {
    // The range is open at 0, so there is no nearest limit to clamp to: zero, negative and
    // non-finite values restore 1.6.
    s.exposure = std::isfinite(e) && e > 0 ? e : kDefaultExposure;
}
float RenderSettings::displayGamma() {
    return s.gamma;
}
void RenderSettings::SetDisplayGamma(float g) {
    // 0.5 is stored as 1 and 9 as 4, while NaN or infinity falls back to 2.2.
    s.gamma = std::isfinite(g) ? std::clamp(g, 1.0f, 4.0f) : 2.2f;
}
float RenderSettings::emissiveIntensity() {
    return s.emissive;
}
void RenderSettings::SetEmissiveIntensity(float i) {
    s.emissive = std::isfinite(i) ? std::max(0.0f, i) : 0.0f;
}
float RenderSettings::renderScale() {
    return s.renderScale;
}
void RenderSettings::SetRenderScale(float scale) {
    // 0 means unset and must stay outside the clamp: 0.3 becomes 0.5, but -1 or NaN becomes 0.
    s.renderScale = std::isfinite(scale) && scale > 0 ? std::clamp(scale, 0.5f, 1.0f) : 0.0f;
}
void RenderSettings::Reset() {
    s = State{};
}

}  // namespace engine
