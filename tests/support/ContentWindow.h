#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/runtime/Engine.h"

namespace support {

// The house window tests' set-up: a quiet engine (no log echo, the event stream dropped) with
// the game's automation and content registered, and a window of its own; all of it undone when
// the test ends. For tests linked with the content layer only.
//
//   support::ContentWindow window;
//   ASSERT_TRUE(window.Open()) << engine::Display::lastError();
//   ... build a house ...
//   window.Frames(4);
//   EXPECT_LE(support::RenderStat("drawCalls"), 100);
class ContentWindow {
  public:
    ContentWindow() {
        engine::Log::SetEchoToStderr(false);
        engine::EventStream::SetObserver([](const std::string&, void*) {}, nullptr);
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{});
        content::RegisterAutomation();
        content::RegisterContent();
    }
    ~ContentWindow() {
        engine_.reset();
        engine::EventStream::SetObserver(nullptr, nullptr);
        engine::Log::SetEchoToStderr(true);
    }
    ContentWindow(const ContentWindow&) = delete;
    ContentWindow& operator=(const ContentWindow&) = delete;

    // Small by default: what these tests count does not depend on the size, the software GPU's
    // time does. False when no window opens (engine::Display::lastError() says why).
    bool Open(int width = 320, int height = 180) {
        engine::Display::Options o;
        o.vsync = false;
        o.resizable = false;
        o.width = width;
        o.height = height;
        engine::Display::Configure(o);
        return engine_->OpenDisplay();
    }

    engine::Engine& engine() { return *engine_; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->RunFrame();
    }

  private:
    std::unique_ptr<engine::Engine> engine_;
};

// One figure of the last frame drawn, through the `render` query as a script reads it.
inline int64_t RenderStat(const char* field) {
    std::string error;
    const engine::EventValue v = (*engine::Automation::FindQuery("render"))(field, error);
    EXPECT_TRUE(error.empty()) << error;
    return v.asInt();
}

}  // namespace support
