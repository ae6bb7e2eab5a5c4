// The result panels' count: every coin of a reward a step of its own, and a count that ends at
// its target from anywhere, the top of the int range included.

#include "game/gameplay/ResultPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace game::testing {
namespace {

constexpr int kTop = std::numeric_limits<int>::max();

TEST(CoinCountTest, EndsExactlyAtItsTargetOneAStepWhenShortAndWithinTheLimitWhenLong) {
    struct Case {
        int start, target;
        int steps;  // how many steps it takes
    };
    const Case cases[] = {
        {0, 100, 100},           // a level's reward: one coin a frame
        {2147483600, kTop, 47},  // up to the top, one at a time
        {0, CoinCount::kMaxSteps, CoinCount::kMaxSteps},
        {0, CoinCount::kMaxSteps + 1, CoinCount::kMaxSteps},  // past it: even strides
        {0, kTop, CoinCount::kMaxSteps},                      // the whole int range
        {-kTop, kTop, CoinCount::kMaxSteps},
        {500, 200, 1},  // a balance that fell: shown at once
        {kTop, kTop, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.target));
        CoinCount count(c.start);
        int steps = 0, last = c.start;
        while (count.shown() != c.target && steps <= CoinCount::kMaxSteps) {
            const int next = count.Next(c.target);
            if (c.target > c.start) {
                EXPECT_GT(next, last);  // always up, never past the target
                EXPECT_LE(next, c.target);
            }
            last = next;
            ++steps;
        }
        EXPECT_EQ(count.shown(), c.target);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(CoinCountTest, ATargetThatMovesOnIsFollowedFromWhereTheCountStands) {
    CoinCount count(0);
    for (int i = 0; i < 50; ++i) count.Next(100);
    EXPECT_EQ(count.shown(), 50);
    // A video paid meanwhile: the rest of the way one a step again.
    int steps = 0;
    while (count.shown() != 150) {
        count.Next(150);
        ++steps;
    }
    EXPECT_EQ(steps, 100);
}

}  // namespace
}  // namespace game::testing
