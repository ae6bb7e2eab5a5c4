// Web requests: they complete on a later frame, with the reachability of that moment.

#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "support/EngineFixture.h"

namespace engine::testing {
namespace {

class WebRequestTest : public support::EngineFixture {};

// The outcome follows reachability when the request finishes, not when it is sent: sent online but
// finished offline is an error, sent offline but finished online is not. The four cases cover
// every combination, so a request that sampled the state inside Get would fail the last two.
TEST_F(WebRequestTest, CompletesOnALaterFrameWithTheReachabilityOfThatFrame) {
    struct Case {
        bool onlineWhenSent, onlineWhenDone, error;
    };
    for (const Case c : {Case{true, true, false}, Case{false, false, true}, Case{true, false, true},
                         Case{false, true, false}}) {
        Platform::SetInternetReachable(c.onlineWhenSent);
        RunFrames(1);
        const auto request = WebRequest::Get("https://www.example.com/");
        EXPECT_FALSE(request->isDone());  // never within the sending frame
        Platform::SetInternetReachable(c.onlineWhenDone);
        RunFrames(1);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->isNetworkError(), c.error);
        EXPECT_EQ(request->error().empty(), !c.error);
        // The outcome is fixed once seen.
        Platform::SetInternetReachable(!c.onlineWhenDone);
        RunFrames(1);
        EXPECT_EQ(request->isNetworkError(), c.error);
    }
}

TEST_F(WebRequestTest, OnlyWebAddressesAreRequested) {
    Platform::SetInternetReachable(true);
    for (const char* url : {"file:///etc/passwd", "mailto:a@b.example", "", "www.example.com"}) {
        // A refused address is already finished, with an error, when Get returns: no frame runs
        // and reachability is on. An address without a scheme is refused just like an empty one.
        const auto request = WebRequest::Get(url);
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_TRUE(request->isNetworkError()) << url;
    }
    // The scheme is matched whatever its case.
    EXPECT_FALSE(WebRequest::Get("HTTP://www.example.com")->isDone());  // accepted, pending
}

}  // namespace
}  // namespace engine::testing
