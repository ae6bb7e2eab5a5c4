/*
 * Gives each test a fresh headless engine and steps it by whole frames. SetUp clears the shared
 * registries and starts the event capture before the engine, so start-up events are recorded too;
 * TearDown ends the engine first. Relaunch replaces only the engine and does not clear the
 * registries or the capture.
 */
#include "support/EngineFixture.h"

#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"

namespace support {

namespace {
void ClearRegistries() {
    engine::SceneManager::ClearRegistry();
    engine::Resources::Clear();
}
}  // namespace

EngineFixture::EngineFixture() {
    config.headless = true;
    config.seed = 1;
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::SetUp() {
    ClearRegistries();
    engine::Platform::Reset();
    capture_ = std::make_unique<EventCapture>();
    engine_ = std::make_unique<engine::Engine>(config);  // resets the clock, input and seed
}

void EngineFixture::TearDown() {
    engine_.reset();
    capture_.reset();
    ClearRegistries();
}

void EngineFixture::Relaunch() {
    // Ends the old engine before the new one is built; assigning directly would have both alive at
    // once.
    engine_.reset();
    engine::Platform::ClearQuitRequest();
    engine_ = std::make_unique<engine::Engine>(config);
}

void EngineFixture::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
}

void EngineFixture::RunSeconds(double seconds) {
    // For example, 0.33 s is 19.8 frames and runs 20.
    RunFrames(static_cast<int>(std::lround(seconds * 60.0)));
}

}  // namespace support
