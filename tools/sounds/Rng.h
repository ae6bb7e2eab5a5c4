#pragma once

#include <cstdint>

// A small seeded generator (xorshift64*): the same seed makes the same sounds on every build.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // White noise in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2 - 1); }

  private:
    uint64_t state_;
};
