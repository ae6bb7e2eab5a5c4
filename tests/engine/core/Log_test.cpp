// The debug log: every line is also a "log" event of the automation stream, with its level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/EngineFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LogTest : public support::EngineFixture {};

// Three frames of 1/60 s put the clock at t = 0.05 and frame 3, the values expected in the first
// event. Clearing the events afterwards makes index 0 the first line logged here.
TEST_F(LogTest, EveryLineIsALogEventWithItsLevel) {
    RunFrames(3);
    ClearEvents();
    engine::Log::Info("QZ Ads Manager : ready");
    engine::Log::Warning("QZ AD Stuff : no fill");
    engine::Log::Error("QZ Ads SDK Logs: \"quoted\"\tand tabbed");
    // ASSERT rather than EXPECT, because the lines below index the list and must not run if it is
    // shorter.
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[0],
              R"({"ev":"log","level":"info","msg":"QZ Ads Manager : ready","t":0.05,"frame":3})");
    EXPECT_THAT(events()[1], HasSubstr(R"("level":"warning")"));
    EXPECT_THAT(events()[2], HasSubstr(R"("msg":"QZ Ads SDK Logs: \"quoted\"\tand tabbed")"));
}

// Six calls with two keys leave two warnings, in the order in which the keys were first used.
TEST_F(LogTest, WarningOnceWarnsOncePerKey) {
    for (int i = 0; i < 3; ++i) {
        engine::Log::WarningOnce("missing-clip:Door", "AudioSource: no clip 'Door'");
        engine::Log::WarningOnce("missing-clip:Gate", "AudioSource: no clip 'Gate'");
    }
    EXPECT_THAT(LogMessages("warning"),
                ElementsAre("AudioSource: no clip 'Door'", "AudioSource: no clip 'Gate'"));
}

}  // namespace
