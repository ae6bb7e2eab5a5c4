// The seeded generator: float ranges include both ends, int ranges exclude the maximum, and a
// seed fixes the sequence.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, IntRangeIsHalfOpenAndCoversEveryValue) {
    engine::Random::Seed(7);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{0, 10}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = engine::Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
    EXPECT_EQ(engine::Random::Range(4, 4), 4);  // empty range: the minimum
}

TEST(RandomTest, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
    // Ends of opposite sign: min + (max - min) * 1 rounds above max unless the generator pins
    // it. The draw count is large enough that this seed hits both ends.
    engine::Random::Seed(3);
    const float lo = -82.9911575f, hi = 65.9206696f;
    float least = hi, most = lo;
    for (int i = 0; i < (1 << 26); ++i) {
        const float v = engine::Random::Range(lo, hi);
        if (v < least) least = v;
        if (v > most) most = v;
    }
    EXPECT_EQ(least, lo);
    EXPECT_EQ(most, hi);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    auto draw = [](uint64_t seed) {
        engine::Random::Seed(seed);
        std::vector<float> v;
        for (int i = 0; i < 8; ++i) v.push_back(engine::Random::Range(0.0f, 100.0f));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

}  // namespace
