#include "engine/runtime/ProcessState.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// A layer's reset runs with the engine's own, as an engine starts and as it ends; handing one
// over again under the same name replaces it rather than running it twice.
TEST(ProcessState, ALayersResetRunsAsEachEngineStartsAndEnds) {
    Log::SetEchoToStderr(false);
    int first = 0, second = 0;
    ProcessState::OnReset("test-layer", [&] { ++first; });
    ProcessState::OnReset("test-layer-2", [&] { ++second; });
    {
        EngineConfig config;
        config.headless = true;
        auto engine = std::make_unique<Engine>(config);
        EXPECT_EQ(first, 1);
        engine.reset();
        EXPECT_EQ(first, 2);
    }
    ProcessState::OnReset("test-layer", [&] { first += 10; });
    ProcessState::Reset();
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 3);
    // Nothing of this test's runs after it (the counters go out of scope).
    ProcessState::OnReset("test-layer", {});
    ProcessState::OnReset("test-layer-2", {});
    ProcessState::Reset();
    EXPECT_EQ(first, 12);
}

}  // namespace
}  // namespace engine
