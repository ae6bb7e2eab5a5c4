#include "support/EngineFixture.h"

#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/automation/EventStream.h"
#include "engine/automation/EventValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace support {

EngineFixture::EngineFixture() {
    config.headless = true;
    config.seed = 1;
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::SetUp() {
    engine::SceneManager::ClearRegistry();
    engine::Resources::Clear();
    engine::Automation::ClearRegistrations();
    engine::Platform::Reset();
    engine::Log::ResetOnceKeys();
    // Tests provoke warnings and errors on purpose; they read them from the event stream.
    engine::Log::SetEchoToStderr(false);
    engine::EventStream::SetObserver(&EngineFixture::Capture, this);
    Launch();
}

void EngineFixture::TearDown() {
    Shutdown();
    engine::EventStream::SetObserver(nullptr, nullptr);
    engine::Log::SetEchoToStderr(true);
    engine::SceneManager::ClearRegistry();
    engine::Resources::Clear();
    engine::Automation::ClearRegistrations();
}

void EngineFixture::Launch() {
    engine_ = std::make_unique<engine::Engine>(config);
}

void EngineFixture::Shutdown() {
    engine_.reset();
}

void EngineFixture::Relaunch() {
    Shutdown();
    engine::Platform::ClearQuitRequest();
    Launch();
}

void EngineFixture::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void EngineFixture::RunSeconds(double seconds) {
    RunFrames(static_cast<int>(std::lround(seconds * 60.0)));
}

void EngineFixture::Capture(const std::string& line, void* self) {
    static_cast<EngineFixture*>(self)->events_.push_back(line);
}

std::vector<std::string> EngineFixture::LogMessages(const std::string& level) const {
    std::vector<std::string> out;
    for (const auto& line : events_) {
        engine::EventValue v;
        if (!engine::EventValue::FromJson(line, v) || !v.isObject()) continue;
        std::string ev, lvl, msg;
        for (const auto& [k, f] : v.asObject()) {
            if (!f.isString()) continue;
            if (k == "ev") ev = f.asString();
            if (k == "level") lvl = f.asString();
            if (k == "msg") msg = f.asString();
        }
        if (ev == "log" && lvl == level) out.push_back(msg);
    }
    return out;
}

bool EngineFixture::Logged(const std::string& level,
                           std::initializer_list<std::string_view> parts) const {
    for (const auto& msg : LogMessages(level)) {
        bool all = true;
        for (const auto& p : parts) all = all && msg.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

}  // namespace support
