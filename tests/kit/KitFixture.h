#pragma once

// A headless engine for the kit's tests: frames are driven by hand, 1/60 s each.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "kit/player/Player.h"

namespace kittest {

class KitFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::EngineConfig config;
        config.headless = true;
        engine_ = std::make_unique<engine::Engine>(config);
        kit::Player::SetDeathHook([this] { ++deaths; });
    }
    void TearDown() override {
        kit::Player::SetDeathHook({});
        engine_.reset();
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    void RunSeconds(double s) { RunFrames(static_cast<int>(s * 60 + 0.5)); }

    engine::Engine& eng() { return *engine_; }

    int deaths = 0;  // calls of the death hook

  private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace kittest
