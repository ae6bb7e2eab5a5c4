// The application's place with the player: in the background the store is committed and the
// game stands still until it comes back; focus losses are counted for the level to answer.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/runtime/AppLifecycle.h"
#include "support/EngineFixture.h"

namespace {

using engine::AppLifecycle;
using engine::PauseReason;

class AppLifecycleTest : public support::EngineFixture {};

TEST_F(AppLifecycleTest, TheBackgroundCommitsTheStoreAndHoldsTheGameUntilItComesBack) {
    RunFrames(3);
    engine().prefs().SetInt("Coins", 7);
    ASSERT_TRUE(engine().prefs().hasPending());
    AppLifecycle::SetInBackground(true);
    EXPECT_FALSE(engine().prefs().hasPending());  // a phone may end it there without a word
    AppLifecycle::SetInBackground(true);          // told twice, held once
    EXPECT_EQ(engine().pauseCount(PauseReason::Background), 1);
    const double before = engine::Time::time();
    RunFrames(30);
    EXPECT_EQ(engine::Time::time(), before);
    AppLifecycle::SetInBackground(false);
    EXPECT_EQ(engine().pauseCount(PauseReason::Background), 0);
    RunFrames(1);
    EXPECT_DOUBLE_EQ(engine::Time::time(), before + 1.0 / 60);
}

TEST_F(AppLifecycleTest, EachLossOfTheFocusCountsOnce) {
    EXPECT_TRUE(AppLifecycle::focused());
    AppLifecycle::SetFocused(false);
    AppLifecycle::SetFocused(false);
    EXPECT_EQ(AppLifecycle::focusLosses(), 1);
    AppLifecycle::SetFocused(true);
    AppLifecycle::SetFocused(false);
    EXPECT_EQ(AppLifecycle::focusLosses(), 2);
    EXPECT_FALSE(AppLifecycle::inBackground());  // losing the focus alone does not stop the game
    EXPECT_FALSE(engine().activityPaused());
}

}  // namespace
