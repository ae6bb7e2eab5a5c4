#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};
Pcg32 rng;
}  // namespace

void Random::Seed(uint64_t seed) {
    rng.state = 0;
    rng.inc = (seed << 1u) | 1u;
    rng.Next();
    rng.state += 0x853c49e6748fea9bULL ^ seed;
    rng.Next();
}

uint32_t Random::NextUInt() {
    return rng.Next();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
    return static_cast<float>(rng.Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * value();
    // Rounding can carry min + (max - min) past max (ends of opposite sign): stay inside.
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do {
        r = rng.Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

}  // namespace engine
