#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    Color ambient{0.05f, 0.055f, 0.07f, 1};
    bool fog = true;
    Color fogColor{0.01f, 0.012f, 0.016f, 1};
    float fogDensity = 0.09f;
    bool postProcessing = true;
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
    s.fogDensity = std::max(0.0f, d);
}
bool RenderSettings::postProcessing() {
    return s.postProcessing;
}
void RenderSettings::SetPostProcessing(bool on) {
    s.postProcessing = on;
}
void RenderSettings::Reset() {
    s = State{};
}

}  // namespace engine
