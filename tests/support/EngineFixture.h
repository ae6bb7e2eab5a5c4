#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Engine.h"
#include "support/EventCapture.h"

namespace support {

// A headless engine with an in-memory preferences store and seed 1, on clean registries
// (scenes, resources, automation, platform, input), with the automation event stream
// captured. Each test builds its own tiny scene and drives frames by hand:
//
//   class MyTest : public support::EngineFixture {};
//   TEST_F(MyTest, Something) {
//       auto& obj = engine::CreateGameObject("Box");
//       RunFrames(3);
//       EXPECT_TRUE(Logged("warning", {"Box", "missing"}));
//   }
//
// Change `config` in the test's constructor to launch with a data directory or another seed.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();
    ~EngineFixture() override;

    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }

    void RunFrames(int frames = 1);
    // Frames of 1/60 s for this much game time at time scale 1 (rounded to whole frames).
    void RunSeconds(double seconds);

    // A normal exit and a new launch on the same config, as a player reopening the game.
    void Relaunch();

    // Every event line (JSON) emitted since SetUp or ClearEvents.
    const std::vector<std::string>& events() const { return capture_->lines(); }
    void ClearEvents() { capture_->Clear(); }
    // The "msg" of every log event of `level` ("info", "warning", "error").
    std::vector<std::string> LogMessages(const std::string& level) const {
        return capture_->LogMessages(level);
    }
    // True when a log line of `level` contains every one of `parts`.
    bool Logged(const std::string& level, std::initializer_list<std::string_view> parts) const {
        return capture_->CountLogs(level, parts) > 0;
    }

    engine::EngineConfig config;

  private:
    std::unique_ptr<EventCapture> capture_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace support
