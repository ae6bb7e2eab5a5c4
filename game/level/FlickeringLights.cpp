/*
 * Multiplies a light's starting colour by a wave sampled from the game clock. Start keeps the
 * light and its colour, and Update scales that kept colour rather than the current one, so the
 * factors don't compound from frame to frame.
 */
#include "game/level/FlickeringLights.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

namespace game {

float FlickeringLights::Wave(WaveForm form, float x) {
    switch (form) {
        case WaveForm::sin:
            return std::sin(2 * 3.14159265358979f * x);
        case WaveForm::tri:
            // Rises from -1 at 0 to 1 at 0.5, then falls: 0.25 and 0.75 both give 0.
            return x < 0.5f ? 4 * x - 1 : 3 - 4 * x;
        case WaveForm::sqr:
            return x < 0.5f ? 1.0f : -1.0f;
        case WaveForm::saw:
            return x;
        case WaveForm::inv:
            return 1 - x;
        case WaveForm::noise:
            return 1 - 2 * engine::Random::value();
    }
    return 1;
}

float FlickeringLights::EvalWave() const {
    const double t = (engine::Time::time() + phase) * frequency;
    // At time 3 with phase 0.5 and frequency 0.5, t is 1.75 and x is 0.75. Because floor rounds
    // down, a t of -0.25 also gives 0.75.
    const float x = static_cast<float>(t - std::floor(t));
    return baseStart + Wave(waveform, x) * amplitude;
}

void FlickeringLights::Start() {
    light = gameObject().GetComponent<engine::Light>();
    if (engine::Light* l = light.get()) originalColor = l->color;
}

void FlickeringLights::Update() {
    // All four channels by the same factor; a negative factor is passed on and shows dark.
    if (engine::Light* l = light.get()) l->color = originalColor * EvalWave();
}

}  // namespace game
