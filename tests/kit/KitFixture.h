#pragma once

// A headless engine for the kit's tests: frames are driven by hand, 1/60 s each.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerBuilder.h"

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

    // A static solid box: floors and walls. `center` and `size` in metres.
    engine::GameObject& MakeBox(const std::string& name, engine::Vec3 center, engine::Vec3 size) {
        auto& o = engine::CreateGameObject(name);
        o.transform().SetPosition(center);
        auto def = engine::colliders::Box(size);
        def.isStatic = true;
        o.AddComponent<engine::Collider>(def);
        return o;
    }
    // A floor 100 m across whose top is at y = 0.
    engine::GameObject& MakeFloor() { return MakeBox("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
    // The kit's player, named "Player", at the origin facing +z.
    engine::GameObject& MakePlayer() {
        auto& p = engine::CreateGameObject("Player");
        kit::BuildPlayer(p);
        return p;
    }

    int deaths = 0;  // calls of the death hook

  private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace kittest
