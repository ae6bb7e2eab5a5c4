#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/EventValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "game/shell/GameConstants.h"

namespace game::testing {

// A headless engine with in-memory preferences, the game's statics at their launch values,
// and the automation events of the run collected as parsed JSON.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine's construction then starts the services and the game's statics afresh.
        content::RegisterProcessState();
        engine::Log::SetEchoToStderr(false);
        engine::Platform::Reset();
        engine::EventStream::SetObserver(&ShellTest::Collect, this);
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 7;
        engine_ = std::make_unique<engine::Engine>(config);
    }

    void TearDown() override {
        engine_.reset();
        engine::EventStream::SetObserver(nullptr, nullptr);
        engine::Resources::Clear();
        engine::SceneManager::ClearRegistry();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Boots the registered scenes and runs frames until the main scene stands, at most
    // `maxFrames` of them; the test asserts that it got there.
    void BootToMainScene(int maxFrames) {
        engine_->Boot(0);
        for (int i = 0; i < maxFrames && engine::SceneManager::activeSceneIndex() != 1; ++i)
            Frames(1);
    }

    // Events of one kind, in order.
    std::vector<engine::EventValue> EventsOf(const std::string& ev) const {
        std::vector<engine::EventValue> out;
        for (const auto& e : events_)
            if (Field(e, "ev").isString() && Field(e, "ev").asString() == ev) out.push_back(e);
        return out;
    }
    static engine::EventValue Field(const engine::EventValue& e, const std::string& key) {
        if (!e.isObject()) return {};
        for (const auto& [k, v] : e.asObject())
            if (k == key) return v;
        return {};
    }
    // Warnings logged so far.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const auto& e : EventsOf("log"))
            if (Field(e, "level") == engine::EventValue("warning"))
                out.push_back(Field(e, "msg").asString());
        return out;
    }
    engine::EventValue Query(const std::string& what, const std::string& arg = {}) {
        const auto* q = engine::Automation::FindQuery(what);
        if (!q) return engine::EventValue("<no query " + what + ">");
        std::string error;
        return (*q)(arg, error);
    }

    std::unique_ptr<engine::Engine> engine_;
    std::vector<engine::EventValue> events_;

  private:
    static void Collect(const std::string& line, void* self) {
        engine::EventValue v;
        if (engine::EventValue::FromJson(line, v))
            static_cast<ShellTest*>(self)->events_.push_back(v);
    }
};

}  // namespace game::testing
