#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

namespace game {

// Scales its light's colour every frame by a periodic wave of the game clock, so lights of
// one room can pulse out of step.
class FlickeringLights : public engine::Script {
  public:
    enum class WaveForm { sin = 0, tri = 1, sqr = 2, saw = 3, inv = 4, noise = 5 };

    WaveForm waveform = WaveForm::sin;
    float baseStart = 0;     // added to the wave
    float amplitude = 1;     // multiplies the wave
    float phase = 0;         // seconds added to the clock before the frequency
    float frequency = 0.5f;  // periods per second
    engine::Color originalColor;
    engine::Ref<engine::Light> light;

    // baseStart + amplitude * wave(x) at the current cycle position x.
    float EvalWave() const;
    // The wave alone at cycle position x in [0, 1); any unknown form gives 1.
    static float Wave(WaveForm form, float x);

    void Start() override;
    void Update() override;
};

}  // namespace game
