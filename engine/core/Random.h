#pragma once

#include <cstdint>

namespace engine {

// The engine's only source of randomness (PCG32), seeded once per launch (--seed), so that the
// same seed and inputs give the same run.
class Random {
  public:
    static void Seed(uint64_t seed);
    static uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform int in [min, max): max excluded; returns min when max <= min.
    static int Range(int min, int max);
};

}  // namespace engine
